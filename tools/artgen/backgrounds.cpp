/*
 * Paints a portrait background: a vertical gradient of one colour with a few large, faint
 * silhouettes over it. The small helpers only add outlines to the current cairo path and never
 * paint, so Shapes can gather outlines and fill them together at one opacity. DrawBackground lays
 * the gradient, then calls Shapes either directly with the key or, for a motif, inside a transform
 * worked out from a hash of the key.
 */
#include "backgrounds.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "paint.h"

namespace artgen {

namespace {

// The coordinates in Shapes are written for this size, and Waves and Hills close their outlines
// along its bottom edge.
constexpr int kW = 1080;
constexpr int kH = 1920;

// Starting a new sub-path keeps cairo from drawing a line from the end of the previous shape to
// the start of this arc.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// The stalk end sits at (x, y) and the tip lies len away in the direction of angle; the lower
// curve mirrors the upper. Cairo transforms points as they are added, so restoring the matrix
// before the fill leaves the leaf where it was placed.
void Leaf(cairo_t* cr, double x, double y, double len, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Three puffs over a rounded base. The puffs overlap, but as they share one path and one fill, the
// overlaps do not come out stronger than the rest.
void Cloud(cairo_t* cr, double x, double y, double s) {
    Circle(cr, x, y, s);
    Circle(cr, x + s * 1.1, y + s * 0.25, s * 0.8);
    Circle(cr, x - s * 1.05, y + s * 0.3, s * 0.7);
    RoundedRect(cr, x - s * 1.75, y + s * 0.2, s * 3.6, s * 0.85, s * 0.42);
}

void Heart(cairo_t* cr, double x, double y, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y + s * 0.9);
    cairo_curve_to(cr, x - s * 1.4, y - s * 0.1, x - s * 0.7, y - s * 1.1, x, y - s * 0.45);
    cairo_curve_to(cr, x + s * 0.7, y - s * 1.1, x + s * 1.4, y - s * 0.1, x, y + s * 0.9);
    cairo_close_path(cr);
}

// (x, y) is the middle of the head, a circle stretched sideways and tilted. The flag starts at x +
// 0.63 s, the right edge of the stem (0.45 + 0.18).
void Note(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.3, 0.95);
    Circle(cr, 0, 0, s * 0.5);
    cairo_restore(cr);
    cairo_rectangle(cr, x + s * 0.45, y - s * 2.2, s * 0.18, s * 2.2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + s * 0.63, y - s * 2.2);
    cairo_curve_to(cr, x + s * 1.3, y - s * 1.8, x + s * 1.4, y - s * 1.3, x + s * 1.1, y - s * 0.9);
    cairo_curve_to(cr, x + s * 1.15, y - s * 1.4, x + s * 0.9, y - s * 1.6, x + s * 0.63, y - s * 1.7);
    cairo_close_path(cr);
}

void Paw(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.15, 1.0);
    Circle(cr, 0, 0, s * 0.55);
    cairo_restore(cr);
    Circle(cr, x - s * 0.75, y - s * 0.75, s * 0.26);
    Circle(cr, x - s * 0.27, y - s * 1.05, s * 0.27);
    Circle(cr, x + s * 0.27, y - s * 1.05, s * 0.27);
    Circle(cr, x + s * 0.75, y - s * 0.75, s * 0.26);
}

// Fills everything from the sine line down to the bottom edge. The 8 pixel step divides 1080
// evenly, so the last point falls exactly on the right edge; a len of 540 gives two full waves
// across.
void Waves(cairo_t* cr, double y, double amp, double len) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, kH);
    for (int x = 0; x <= kW; x += 8) cairo_line_to(cr, x, y + amp * std::sin(x * 2 * M_PI / len));
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
}

// The inner circle runs the opposite way, so under cairo's default winding rule the two cancel in
// the middle and leave a hole. A radius of 300 with a width of 70 leaves a hole of radius 230.
void Ring(cairo_t* cr, double x, double y, double r, double width) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x, y, r - width, 2 * M_PI, 0);
}

// y is the height of the land at the left edge. Since y grows downwards, subtracting parts of h
// raises the crests.
void Hills(cairo_t* cr, double y, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, kH);
    cairo_line_to(cr, 0, y);
    cairo_curve_to(cr, kW * 0.25, y - h, kW * 0.45, y - h, kW * 0.6, y - h * 0.3);
    cairo_curve_to(cr, kW * 0.75, y + h * 0.2, kW * 0.9, y - h * 0.6, kW, y - h * 0.5);
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
}

void Blocks(cairo_t* cr, double x, double y, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    RoundedRect(cr, -s / 2, -s / 2, s, s, s * 0.22);
    cairo_restore(cr);
}

// Each theme fills two or three passes; each pass is one faint fill.
void Shapes(cairo_t* cr, const std::string& key, Rgb tint) {
    // cairo_fill clears the path, so each pass paints only the outlines added since the one
    // before.
    auto pass = [&](double alpha, Rgb c) {
        SetColor(cr, c, alpha);
        cairo_fill(cr);
    };
    const Rgb white{1, 1, 1};
    const Rgb deep = Darker(tint, 0.25);
    if (key == "animals") {
        Paw(cr, 250, 520, 260);
        pass(0.16, white);
        Paw(cr, 820, 1500, 220);
        pass(0.10, deep);
        Paw(cr, 900, 260, 120);
        pass(0.12, white);
    } else if (key == "fruit") {
        Circle(cr, 860, 420, 300);
        pass(0.15, white);
        Leaf(cr, 860, 120, 240, -0.9);
        pass(0.12, white);
        Circle(cr, 170, 1580, 360);
        pass(0.10, deep);
    } else if (key == "ocean") {
        Circle(cr, 180, 330, 230);
        pass(0.16, white);
        Waves(cr, 1380, 40, 540);
        pass(0.12, white);
        Waves(cr, 1560, 34, 420);
        pass(0.10, deep);
    } else if (key == "space") {
        Circle(cr, 800, 420, 260);
        pass(0.14, white);
        cairo_save(cr);
        cairo_translate(cr, 800, 420);
        // Flattens the ring into an ellipse about 470 wide and 132 high from its centre, so that
        // it circles the planet at a slant.
        cairo_scale(cr, 1.0, 0.28);
        Ring(cr, 0, 0, 470, 60);
        cairo_restore(cr);
        pass(0.12, white);
        Circle(cr, 210, 1560, 170);
        pass(0.12, deep);
    } else if (key == "kitchen") {
        Ring(cr, 220, 420, 300, 70);
        pass(0.14, white);
        Circle(cr, 220, 420, 170);
        pass(0.10, white);
        Ring(cr, 880, 1560, 320, 60);
        pass(0.10, deep);
    } else if (key == "sports") {
        Circle(cr, 840, 380, 280);
        pass(0.15, white);
        Ring(cr, 840, 380, 200, 26);
        pass(0.10, deep);
        Circle(cr, 180, 1600, 330);
        pass(0.10, deep);
    } else if (key == "music") {
        Note(cr, 250, 640, 200);
        pass(0.15, white);
        Note(cr, 780, 1640, 170);
        pass(0.10, deep);
        Circle(cr, 900, 300, 150);
        pass(0.10, white);
    } else if (key == "weather") {
        Circle(cr, 840, 330, 190);
        pass(0.18, white);
        Cloud(cr, 380, 560, 170);
        pass(0.16, white);
        Cloud(cr, 720, 1620, 200);
        pass(0.10, deep);
    } else if (key == "jobs") {
        Blocks(cr, 220, 420, 360, 0.3);
        pass(0.14, white);
        Blocks(cr, 900, 1500, 420, -0.2);
        pass(0.10, deep);
        Circle(cr, 880, 250, 120);
        pass(0.12, white);
    } else if (key == "travel") {
        Circle(cr, 820, 360, 200);
        pass(0.16, white);
        Hills(cr, 1560, 260);
        pass(0.12, white);
        Hills(cr, 1720, 160);
        pass(0.10, deep);
    } else if (key == "colours") {
        Circle(cr, 330, 420, 270);
        pass(0.13, white);
        Circle(cr, 620, 560, 270);
        pass(0.11, white);
        Circle(cr, 700, 1560, 330);
        pass(0.10, deep);
    } else if (key == "body") {
        Heart(cr, 270, 500, 260);
        pass(0.15, white);
        Heart(cr, 820, 1560, 240);
        pass(0.10, deep);
        Circle(cr, 900, 250, 130);
        pass(0.12, white);
    } else if (key == "garden") {
        Leaf(cr, 60, 520, 520, -0.5);
        pass(0.15, white);
        // An angle a little over half a turn makes the leaf grow from the right edge towards the
        // left and slightly up.
        Leaf(cr, 1040, 1500, 560, M_PI + 0.4);
        pass(0.10, deep);
        Circle(cr, 860, 330, 150);
        pass(0.12, white);
    } else {
        // An unknown key still gets a picture, with two plain circles.
        Circle(cr, 250, 450, 300);
        pass(0.14, white);
        Circle(cr, 850, 1550, 340);
        pass(0.10, deep);
    }
}

}  // namespace

bool DrawBackground(const std::string& key, const std::string& color, const std::string& path,
                    const std::string& motif) {
    cairo_surface_t* s = NewPicture(kW, kH);
    cairo_t* cr = cairo_create(s);
    const Rgb base = ParseHex(color);
    const Rgb top = Lighter(base, 0.62);
    const Rgb bottom = Lighter(base, 0.25);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (motif.empty()) {
        Shapes(cr, key, Mix(top, bottom, 0.5));
    } else {
        // FNV-1a of the key: the same picture on every build.
        std::uint32_t h = 2166136261u;
        // The unsigned product wraps modulo 2^32, as the hash needs, and unsigned char keeps bytes
        // above 127 from turning negative.
        for (unsigned char c : key) h = (h ^ c) * 16777619u;
        cairo_save(cr);
        cairo_translate(cr, kW / 2.0, kH / 2.0);
        if (h & 1) cairo_scale(cr, -1, 1);
        // The remainder 0 to 16 becomes -8 to 8, so the turn stays within 0.16 radians either way;
        // a remainder of 3 gives -0.10. The cast comes before the subtraction because an unsigned
        // value would wrap instead of going negative.
        cairo_rotate(cr, (static_cast<int>((h >> 1) % 17) - 8) * 0.02);
        // Gives a scale from 0.88 to 1.12 in steps of 0.01.
        const double scale = 0.88 + static_cast<double>((h >> 6) % 25) / 100.0;
        cairo_scale(cr, scale, scale);
        // Moves the origin back from the middle of the picture, so the flip, turn and scale above
        // work about the centre, and adds a shift of up to 60 units across and 100 down or up.
        cairo_translate(cr, -kW / 2.0 + static_cast<double>((h >> 12) % 121) - 60,
                        -kH / 2.0 + static_cast<double>((h >> 20) % 201) - 100);
        Shapes(cr, motif, Mix(top, bottom, 0.5));
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return Save(s, path);
}

}  // namespace artgen
