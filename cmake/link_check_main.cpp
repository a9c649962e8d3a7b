// Linked with every object of one layer library and only the layers below it: the build fails
// when the layer calls into a higher one.
int main() {
    return 0;
}
