/*
 * Builds, combines and inverts the affine matrices behind object transforms. Each builder starts
 * from a default Mat4, which is the identity, and writes just the entries that differ. Products
 * act on column vectors, so the rightmost factor applies first, and both TRS and RotationEuler
 * rely on that order.
 */
#include "engine/core/math.h"

namespace gf {

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

namespace {
Mat4 RotX(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    r.at(1, 1) = c;
    r.at(1, 2) = -s;
    r.at(2, 1) = s;
    r.at(2, 2) = c;
    return r;
}
Mat4 RotY(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    r.at(0, 0) = c;
    r.at(0, 2) = s;
    r.at(2, 0) = -s;
    r.at(2, 2) = c;
    return r;
}
Mat4 RotZ(float deg) {
    Mat4 r;
    // Exact values for the quarter turns keep rotated rectangles pixel-true.
    float c, s;
    // fmod keeps the sign of its input, so -90 stays -90 and is then lifted to 270, which takes
    // the exact branch with c = 0 and s = -1.
    float wrapped = std::fmod(deg, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped == 0) {
        c = 1;
        s = 0;
    } else if (wrapped == 90) {
        c = 0;
        s = 1;
    } else if (wrapped == 180) {
        c = -1;
        s = 0;
    } else if (wrapped == 270) {
        c = 0;
        s = -1;
    } else {
        c = std::cos(deg * kDeg2Rad);
        s = std::sin(deg * kDeg2Rad);
    }
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}
}  // namespace

Mat4 Mat4::RotationEuler(Vec3 d) {
    // Flat 2D rotations need the z matrix alone, which saves two matrix products.
    if (d.x == 0 && d.y == 0) return RotZ(d.z);
    return RotY(d.y) * RotX(d.x) * RotZ(d.z);
}

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    // A point is scaled, then rotated, then moved. With t = (10, 0, 0), a z turn of 90 and scale
    // 2, the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (10, 2, 0).
    return Translation(t) * RotationEuler(e) * Scale(s);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

// Takes the last row as 0 0 0 1, so there is no division by w.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column: directions and offsets turn and scale but do not move.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::InverseAffine() const {
    // Invert the 3x3 part, then the translation.
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    // Cofactors of the first row. They give the determinant here and, divided by it, the first
    // column of the inverse.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    if (det == 0) return Identity();
    float inv = 1.0f / det;
    Mat4 r;
    r.at(0, 0) = A * inv;
    r.at(0, 1) = -(b * i - c * h) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = B * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = -(a * f - c * d) * inv;
    r.at(2, 0) = C * inv;
    r.at(2, 1) = -(a * h - b * g) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    // p = M * x + t solves to x = inv(M) * p - inv(M) * t, so the new translation is the old one
    // sent through the inverted 3x3 part and negated.
    Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    Vec3 it = r.TransformVector(t);
    r.at(0, 3) = -it.x;
    r.at(1, 3) = -it.y;
    r.at(2, 3) = -it.z;
    return r;
}

}  // namespace gf
