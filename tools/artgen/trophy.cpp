#include "trophy.h"

#include <cmath>

#include "paint.h"

namespace artgen {

namespace {

const Rgb kGoldDeep{0.80, 0.52, 0.05};
const Rgb kGoldLight{1.0, 0.88, 0.40};
const Rgb kGoldMid{0.96, 0.68, 0.12};
const Rgb kWhite{1, 1, 1};

// The cup's bowl: a flat rim at the top narrowing in a curve to the stem.
void BowlPath(cairo_t* cr, double inset) {
    const double top = 70 + inset, left = 118 + inset, right = 394 - inset;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right, top);
    cairo_curve_to(cr, right, 250 - inset * 0.5, 330 - inset, 300 - inset, 276 - inset * 0.3, 318 - inset);
    cairo_line_to(cr, 236 + inset * 0.3, 318 - inset);
    cairo_curve_to(cr, 182 + inset, 300 - inset, left, 250 - inset * 0.5, left, top);
    cairo_close_path(cr);
}

void Gold(cairo_t* cr, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(118, y0, 394, y1);
    cairo_pattern_add_color_stop_rgb(g, 0.0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, kGoldMid.r, kGoldMid.g, kGoldMid.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, kGoldDeep.r, kGoldDeep.g, kGoldDeep.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

bool DrawTrophy(const std::string& dir) {
    cairo_surface_t* s = NewPicture(512, 512);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Soft gold halo behind the cup.
    Glow(cr, 256, 210, 230, {1.0, 0.85, 0.35}, 0.35);

    // Handles: thick rings on either side, behind the bowl.
    cairo_set_line_width(cr, 26);
    SetColor(cr, kGoldDeep);
    cairo_arc(cr, 124, 150, 62, M_PI * 0.45, M_PI * 1.55);
    cairo_stroke(cr);
    cairo_arc_negative(cr, 388, 150, 62, M_PI * 0.55, -M_PI * 0.55);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 12);
    SetColor(cr, kGoldLight);
    cairo_arc(cr, 124, 146, 62, M_PI * 0.55, M_PI * 1.45);
    cairo_stroke(cr);
    cairo_arc_negative(cr, 388, 146, 62, M_PI * 0.45, -M_PI * 0.45);
    cairo_stroke(cr);

    // Bowl: a darker rim colour under the lit face.
    BowlPath(cr, 0);
    SetColor(cr, kGoldDeep);
    cairo_fill(cr);
    BowlPath(cr, 8);
    Gold(cr, 70, 318);
    // The rim's lip.
    RoundedRect(cr, 104, 56, 304, 30, 15);
    SetColor(cr, kGoldDeep);
    cairo_fill(cr);
    RoundedRect(cr, 108, 56, 296, 22, 11);
    SetColor(cr, kGoldLight);
    cairo_fill(cr);

    // A star on the bowl, embossed.
    StarPath(cr, 260, 184, 5, 62, 27, 0);
    SetColor(cr, kGoldDeep);
    cairo_fill(cr);
    StarPath(cr, 256, 180, 5, 62, 27, 0);
    SetColor(cr, {1.0, 0.94, 0.62});
    cairo_fill(cr);

    // Stem, collar and the two-step base.
    const double stem[] = {236, 314, 276, 314, 286, 372, 226, 372};
    Polygon(cr, stem, 4);
    SetColor(cr, kGoldDeep);
    cairo_fill(cr);
    RoundedRect(cr, 198, 362, 116, 30, 12);
    SetColor(cr, kGoldMid);
    cairo_fill(cr);
    RoundedRect(cr, 156, 392, 200, 40, 14);
    SetColor(cr, {0.42, 0.27, 0.10});
    cairo_fill(cr);
    RoundedRect(cr, 124, 428, 264, 52, 18);
    SetColor(cr, {0.33, 0.21, 0.08});
    cairo_fill(cr);
    // A gold plate on the base.
    RoundedRect(cr, 206, 440, 100, 28, 8);
    Gold(cr, 440, 468);

    // Highlights: a long gleam down the bowl's left side and a spark at the rim.
    cairo_set_line_width(cr, 14);
    SetColor(cr, kWhite, 0.55);
    cairo_move_to(cr, 152, 100);
    cairo_curve_to(cr, 152, 180, 170, 230, 200, 268);
    cairo_stroke(cr);
    StarPath(cr, 372, 96, 4, 26, 6, 0);
    SetColor(cr, kWhite, 0.9);
    cairo_fill(cr);

    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/trophy.png");
}

}  // namespace artgen
