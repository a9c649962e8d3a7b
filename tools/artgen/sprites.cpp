/*
 * Draws the game's sprites with cairo and writes them as PNG files below the given folder:
 * sparkles, gems, bolts, a pointing hand, a coin, booster icons, gift boxes and plain interface
 * shapes. Each picture follows the same path: a fresh surface and context, layers painted from
 * back to front, the context destroyed, then the surface handed to Save. Later layers cover
 * earlier ones, so the order of the drawing steps is part of the result. Each public function goes
 * on after a failed save where it has more pictures to draw, and returns true only if every save
 * succeeded.
 */
#include "sprites.h"

#include <cmath>
#include <vector>

#include "paint.h"

namespace artgen {

namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kSlate{0x2D / 255.0, 0x30 / 255.0, 0x47 / 255.0};
const Rgb kYellow{1.0, 0.93, 0.45};
const Rgb kGold{1.0, 0.82, 0.30};
const Rgb kAmber{0.85, 0.58, 0.08};

// Returns the corners as a flat x, y list. The number of corners depends on the cut alone and not
// on the radius, which lets DrawGems pair the corners of a large and a small outline one to one.
std::vector<double> GemOutline(int cut, double cx, double cy, double r) {
    std::vector<double> xy;
    // Spreads n corners evenly over an ellipse, starting at rot. As y grows downwards, -M_PI / 2
    // is the top and rising angles go clockwise on screen.
    auto ring = [&](int n, double rx, double ry, double rot) {
        for (int i = 0; i < n; ++i) {
            const double a = rot + i * 2 * M_PI / n;
            xy.push_back(cx + rx * std::cos(a));
            xy.push_back(cy + ry * std::sin(a));
        }
    };
    switch (cut) {
        case 0:
            ring(12, r, r, -M_PI / 2);
            break;  // round brilliant
        case 1:
            // The extra eighth of pi is half the 45 degree spacing, so two corners sit evenly
            // about the top and the gem has a flat upper edge instead of a point.
            ring(8, r * 0.95, r * 0.95, -M_PI / 2 + M_PI / 8);
            break;  // emerald (octagon)
        case 2:
            ring(4, r * 0.72, r, -M_PI / 2);
            break;  // marquise-like rhombus
        case 3:
            // Starting at angle 0 puts corners at the far right and left, which leaves the top and
            // bottom edges flat.
            ring(6, r, r, 0);
            break;  // hexagon
        case 4:
            ring(3, r * 1.08, r * 1.08, -M_PI / 2);
            break;  // trillion
        case 5:
            ring(5, r, r, -M_PI / 2);
            break;  // pentagon
        case 6:
            ring(14, r * 0.78, r, -M_PI / 2);
            break;  // oval
        default: {  // shield
            const double pts[] = {
                cx - r * 0.85, cy - r * 0.75, cx + r * 0.85, cy - r * 0.75, cx + r * 0.85, cy + r * 0.05, cx,
                cy + r,        cx - r * 0.85, cy + r * 0.05};
            // Five corners of two numbers each; the 10 has to follow the table if a corner is
            // added or removed.
            xy.assign(pts, pts + 10);
        }
    }
    return xy;
}

}  // namespace

// The sparkles are sized by the cell or the frame they burst over and punched to three times that
// size, so each picture keeps its shape small in the middle of a clear frame: at its largest a sparkle
// stays within about a cell and never hides the letter under it for long. A thin gold rim keeps the
// white shapes visible on the white board card. The pictures are about as large as they are drawn
// (40 to 130 pixels), since a larger one loses its edges when it is drawn smaller.
bool DrawShine(const std::string& dir) {
    bool ok = true;
    {
        constexpr int kSize = 64;
        constexpr double c = kSize / 2.0;
        cairo_surface_t* s = NewPicture(kSize, kSize);
        cairo_t* cr = cairo_create(s);
        Glow(cr, c, c, 0.16 * kSize, kWhite, 0.5);
        StarPath(cr, c, c, 4, 0.22 * kSize, 0.035 * kSize, 0);
        // The gradient ends at the same radius as the star's outer reach, about 14 pixels, so the
        // colour runs from a white middle to full gold at the tips.
        cairo_pattern_t* fill = cairo_pattern_create_radial(c, c, 0, c, c, 0.22 * kSize);
        cairo_pattern_add_color_stop_rgba(fill, 0.0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(fill, 0.55, 1, 0.97, 0.85, 1);
        cairo_pattern_add_color_stop_rgba(fill, 1.0, kGold.r, kGold.g, kGold.b, 1);
        cairo_set_source(cr, fill);
        // Keeps the path so that the same outline can be stroked as the rim.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(fill);
        // Mitred joins keep the thin tips pointed; round ones would blunt them.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_line_width(cr, 0.02 * kSize);
        SetColor(cr, kAmber, 0.9);
        cairo_stroke(cr);
        // The eighth of a full turn sets these four shorter tips midway between the large ones.
        StarPath(cr, c, c, 4, 0.1 * kSize, 0.02 * kSize, M_PI / 4);
        SetColor(cr, kWhite, 0.9);
        cairo_fill(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Shine/star.png") && ok;
    }
    {
        constexpr int kSize = 64;
        constexpr double c = kSize / 2.0;
        cairo_surface_t* s = NewPicture(kSize, kSize);
        cairo_t* cr = cairo_create(s);
        // A soft glint: a faint gold halo round a small white core, light enough to read a letter through.
        Glow(cr, c, c, 0.24 * kSize, kGold, 0.35);
        // Painted second so that the white core, half as wide as the halo, lies on top of it.
        Glow(cr, c, c, 0.12 * kSize, kWhite, 1.0);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Shine/glow.png") && ok;
    }
    {
        constexpr int kSize = 64;
        constexpr double c = kSize / 2.0;
        cairo_surface_t* s = NewPicture(kSize, kSize);
        cairo_t* cr = cairo_create(s);
        cairo_arc(cr, c, c, 0.07 * kSize, 0, 2 * M_PI);
        SetColor(cr, kWhite, 1.0);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.03 * kSize);
        SetColor(cr, kAmber, 0.85);
        cairo_stroke(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Shine/dot.png") && ok;
    }
    {
        // A piece of confetti: a white rounded slip, tinted by whoever draws it.
        constexpr int kSize = 64;
        cairo_surface_t* s = NewPicture(kSize, kSize);
        cairo_t* cr = cairo_create(s);
        const double w = 0.62 * kSize, h = 0.36 * kSize, r = 0.1 * kSize;
        const double x = (kSize - w) / 2, y = (kSize - h) / 2;
        cairo_new_sub_path(cr);
        // Cairo joins each arc to the end of the last with a straight line, so four corner arcs,
        // taken clockwise from the top right, give the whole outline.
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        SetColor(cr, kWhite, 1.0);
        cairo_fill(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Shine/confetti.png") && ok;
    }
    {
        // A burst of rays: twelve white wedges from the centre, fading towards their tips.
        constexpr int kSize = 512;
        constexpr double c = kSize / 2.0;
        cairo_surface_t* s = NewPicture(kSize, kSize);
        cairo_t* cr = cairo_create(s);
        constexpr int kRays = 12;
        for (int i = 0; i < kRays; ++i) {
            const double a = i * 2 * M_PI / kRays;
            // Rays start 30 degrees apart and reach 15 * 0.42 = 6.3 degrees to either side, so
            // each wedge is 12.6 degrees wide with a gap of 17.4 degrees after it.
            const double half = M_PI / kRays * 0.42;
            cairo_move_to(cr, c, c);
            // With the centre as the current point, the arc first draws a line out to its start,
            // and closing the path draws the other side of the wedge.
            cairo_arc(cr, c, c, 0.5 * kSize, a - half, a + half);
            cairo_close_path(cr);
        }
        // The fade reaches zero at 256 pixels, the same radius as the wedges, so their outer ends
        // leave no visible edge. All twelve are filled at once with this one gradient.
        cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 0.05 * kSize, c, c, 0.5 * kSize);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(fade, 0.6, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, 1, 1, 1, 0.0);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Shine/rays.png") && ok;
    }
    return ok;
}

bool DrawGems(const std::string& dir) {
    // The same index picks the colour and the cut, so a gem's number fixes both. If kGemCount grew
    // past the eight colours here, the extra gems would be black shields.
    const Rgb colors[kGemCount] = {{0.85, 0.16, 0.25}, {0.16, 0.42, 0.90}, {0.12, 0.70, 0.40},
                                   {0.58, 0.30, 0.85}, {0.98, 0.66, 0.12}, {0.20, 0.80, 0.85},
                                   {0.95, 0.40, 0.65}, {0.80, 0.86, 0.95}};
    bool ok = true;
    for (int i = 0; i < kGemCount; ++i) {
        cairo_surface_t* s = NewPicture(160, 160);
        cairo_t* cr = cairo_create(s);
        const Rgb c = colors[i];
        // The outline stays far enough from the edges of the 160 pixel picture for the shadow,
        // which is drawn 5 pixels lower, to fit below it.
        const double cx = 80, cy = 82, r = 66;
        const std::vector<double> outer = GemOutline(i, cx, cy, r);
        // The flat top of the gem is the same cut at half the size, raised by 4 pixels so that the
        // lower facets look deeper.
        const std::vector<double> table = GemOutline(i, cx, cy - 4, r * 0.5);
        const int n = static_cast<int>(outer.size() / 2);
        // Soft drop shadow, then the facets between the outline and the table.
        cairo_save(cr);
        cairo_translate(cr, 0, 5);
        Polygon(cr, outer.data(), n);
        SetColor(cr, kSlate, 0.22);
        cairo_fill(cr);
        cairo_restore(cr);
        for (int k = 0; k < n; ++k) {
            // Wraps round so that the last facet joins the last corner to the first.
            const int k2 = (k + 1) % n;
            // Goes along the outer edge and back along the inner one, which keeps the four-sided
            // facet from crossing itself.
            const double quad[] = {outer[2 * k],  outer[2 * k + 1],  outer[2 * k2], outer[2 * k2 + 1],
                                   table[2 * k2], table[2 * k2 + 1], table[2 * k],  table[2 * k + 1]};
            Polygon(cr, quad, 4);
            // Facets facing up-left catch the light.
            const double mx = (outer[2 * k] + outer[2 * k2]) / 2 - cx;
            const double my = (outer[2 * k + 1] + outer[2 * k2 + 1]) / 2 - cy;
            // Compares the facet's direction from the centre with up-left. A midpoint of (-30,
            // -40) gives 70 / 50 = 1.4, so the facet is lightened by 0.49; the opposite facet gets
            // -1.4 and is darkened by as much. The tiny added term avoids a division by zero.
            const double light = (-mx - my) / (std::sqrt(mx * mx + my * my) + 1e-9);
            SetColor(cr, light > 0 ? Lighter(c, 0.35 * light) : Darker(c, -0.35 * light), 1.0);
            cairo_fill(cr);
        }
        Polygon(cr, table.data(), n);
        SetColor(cr, Lighter(c, 0.25), 1.0);
        cairo_fill_preserve(cr);
        SetColor(cr, Lighter(c, 0.6), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The dark outline comes after the facets so that it covers their outer edges.
        Polygon(cr, outer.data(), n);
        SetColor(cr, Darker(c, 0.45), 1.0);
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // Highlight glint.
        StarPath(cr, cx - 22, cy - 28, 4, 16, 3.5, 0);
        SetColor(cr, kWhite, 0.95);
        cairo_fill(cr);
        cairo_arc(cr, cx + 18, cy - 12, 4, 0, 2 * M_PI);
        SetColor(cr, kWhite, 0.7);
        cairo_fill(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Gems/gem_" + std::to_string(i) + ".png") && ok;
    }
    return ok;
}

bool DrawBolts(const std::string& dir) {
    // Zigzags in a 160 x 400 box, tip at the bottom: the bolt strikes its lower end.
    const std::vector<std::vector<double>> shapes = {
        {70, 0, 120, 0, 92, 150, 130, 150, 60, 400, 78, 210, 36, 210},
        {60, 0, 112, 0, 100, 120, 136, 120, 96, 240, 124, 240, 70, 400, 74, 270, 44, 270, 60, 150, 30, 150},
        {86, 0, 134, 0, 104, 110, 140, 110, 56, 400, 80, 190, 40, 190, 64, 96},
    };
    bool ok = true;
    for (int i = 0; i < kBoltCount; ++i) {
        cairo_surface_t* s = NewPicture(160, 400);
        cairo_t* cr = cairo_create(s);
        // The index is not checked, so kBoltCount must not be larger than the number of outlines
        // above.
        const auto& pts = shapes[static_cast<std::size_t>(i)];
        const int n = static_cast<int>(pts.size() / 2);
        cairo_save(cr);
        cairo_translate(cr, 80, 200);
        // Shrinks the zigzag about the middle of the picture to make room for the glow. A tip at
        // (56, 400) moves to about (59, 380), and the widest stroke adds 11 pixels, which still
        // ends inside the 400.
        cairo_scale(cr, 0.86, 0.9);
        cairo_translate(cr, -80, -200);
        Polygon(cr, pts.data(), n);
        cairo_restore(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroking uses up the path, so a copy is kept and appended again for each layer: a wide
        // faint glow, a narrower stronger one, then the solid bolt. The copy belongs to this
        // function and has to be freed below.
        cairo_path_t* path = cairo_copy_path(cr);
        SetColor(cr, kYellow, 0.25);
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        SetColor(cr, {1.0, 0.82, 0.2}, 0.6);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 400);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.92, 0.5);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_path_destroy(path);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Bolts/bolt_" + std::to_string(i) + ".png") && ok;
    }
    return ok;
}

bool DrawHand(const std::string& dir) {
    // Pointing up with the index finger; the fingertip is the hot spot at (112, 22) of 256 x 256.
    cairo_surface_t* s = NewPicture(256, 256);
    cairo_t* cr = cairo_create(s);
    // Adds all parts of the hand to one path. It is called twice because the outline stroke uses
    // the path up before the fill.
    auto silhouette = [&] {
        RoundedRect(cr, 92, 18, 42, 140, 21);    // index finger
        RoundedRect(cr, 130, 92, 38, 78, 19);    // middle finger, folded
        RoundedRect(cr, 162, 104, 34, 70, 17);   // ring finger, folded
        RoundedRect(cr, 190, 118, 28, 60, 14);   // little finger, folded
        RoundedRect(cr, 84, 120, 134, 118, 44);  // palm
        cairo_save(cr);
        cairo_translate(cr, 92, 178);
        cairo_rotate(cr, -0.75);
        RoundedRect(cr, -64, -20, 84, 40, 20);  // thumb
        cairo_restore(cr);
    };
    silhouette();
    SetColor(cr, kSlate, 1.0);
    // Half of the 14 pixels falls outside each part. The white fill that follows hides the inner
    // half and the lines where parts overlap, so only a 7 pixel rim round the whole hand remains.
    cairo_set_line_width(cr, 14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    silhouette();
    // The winding rule fills overlapping parts solidly; the even-odd rule would leave holes where
    // two of them cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, kWhite, 1.0);
    cairo_fill(cr);
    // Knuckle creases keep the folded fingers readable.
    SetColor(cr, kSlate, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each crease runs down the middle of an overlap: the middle finger ends at 168 and the ring
    // finger starts at 162, giving 165, and likewise 196 and 190 give 193. Moving a finger means
    // moving its crease.
    for (double x : {165.0, 193.0}) {
        cairo_move_to(cr, x, 120);
        cairo_line_to(cr, x, 150);
    }
    cairo_move_to(cr, 134, 112);
    cairo_line_to(cr, 134, 150);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/tutorial_hand.png");
}

bool DrawCoin(const std::string& dir) {
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = cairo_create(s);
    // The dark disc lies 4 pixels lower than the face drawn over it and is 2 pixels larger, so 6
    // pixels show below and the coin seems to have thickness.
    cairo_arc(cr, 64, 66, 60, 0, 2 * M_PI);
    SetColor(cr, {0.80, 0.52, 0.05}, 1.0);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, 124);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.88, 0.40);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.96, 0.66, 0.10);
    cairo_arc(cr, 64, 62, 58, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, 64, 62, 45, 0, 2 * M_PI);
    SetColor(cr, {0.88, 0.58, 0.08}, 1.0);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Embossed star: a dark copy one step down-right under the light face.
    StarPath(cr, 66, 64, 5, 28, 12, 0);
    SetColor(cr, {0.78, 0.48, 0.04}, 1.0);
    cairo_fill(cr);
    StarPath(cr, 64, 62, 5, 28, 12, 0);
    SetColor(cr, {1.0, 0.90, 0.50}, 1.0);
    cairo_fill(cr);
    cairo_arc(cr, 44, 34, 8, 0, 2 * M_PI);
    SetColor(cr, kWhite, 0.55);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/coin.png");
}

bool DrawBoosterIcons(const std::string& dir) {
    bool ok = true;
    {
        cairo_surface_t* s = NewPicture(128, 128);
        cairo_t* cr = cairo_create(s);
        SetColor(cr, kWhite, 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 20);
        // The handle's round end reaches under the ring, which covers radii 28 to 40 about (54,
        // 54), so the two join without a gap.
        cairo_move_to(cr, 80, 80);
        cairo_line_to(cr, 112, 112);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 12);
        cairo_arc(cr, 54, 54, 34, 0, 2 * M_PI);
        cairo_stroke(cr);
        // A radius of 28 is the inner edge of the ring (34 less half of its 12 pixel stroke), so
        // the faint glass meets it exactly.
        cairo_arc(cr, 54, 54, 28, 0, 2 * M_PI);
        SetColor(cr, kWhite, 0.25);
        cairo_fill(cr);
        cairo_arc(cr, 44, 44, 9, 0, 2 * M_PI);
        SetColor(cr, kWhite, 0.9);
        cairo_fill(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Boosters/reveal.png") && ok;
    }
    {
        cairo_surface_t* s = NewPicture(128, 128);
        cairo_t* cr = cairo_create(s);
        SetColor(cr, kWhite, 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 11);
        // Three gusts, each ending in a curl.
        cairo_move_to(cr, 12, 42);
        cairo_line_to(cr, 84, 42);
        // The curl starts at (84, 42), just where the straight part ends, so cairo adds no joining
        // line. The other two gusts line up in the same way, and their centres have to move along
        // with their lines.
        cairo_arc(cr, 84, 28, 14, M_PI / 2, M_PI / 2 + 1.5 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, 12, 66);
        cairo_line_to(cr, 100, 66);
        cairo_arc_negative(cr, 100, 82, 16, -M_PI / 2, -M_PI / 2 - 1.5 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, 24, 90);
        cairo_line_to(cr, 60, 90);
        cairo_arc_negative(cr, 60, 102, 12, -M_PI / 2, -M_PI / 2 - 1.4 * M_PI);
        cairo_stroke(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Boosters/wind.png") && ok;
    }
    {
        cairo_surface_t* s = NewPicture(128, 128);
        cairo_t* cr = cairo_create(s);
        const double pts[] = {72, 6, 28, 72, 58, 72, 46, 122, 100, 50, 68, 50, 84, 6};
        Polygon(cr, pts, 7);
        SetColor(cr, kWhite, 1.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 6);
        // The stroke adds 3 pixels all round and rounds the corners; the path is kept so that the
        // inside can be filled afterwards.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/Boosters/lightning.png") && ok;
    }
    return ok;
}

namespace {

// Paints the box from back to front: body, then for an open box the dark inside, stars and glow,
// then the upright ribbon, and last the lid with its bow.
void GiftBox(cairo_t* cr, bool open) {
    const Rgb red{0.91, 0.30, 0.36};
    const Rgb ribbon{1.0, 0.80, 0.25};
    // Body.
    RoundedRect(cr, 44, 120, 168, 120, 14);
    SetColor(cr, Darker(red, 0.08), 1.0);
    cairo_fill(cr);
    if (open) {
        RoundedRect(cr, 52, 112, 152, 24, 10);
        SetColor(cr, Darker(red, 0.45), 1.0);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            // Places the stars at (90, 82), (130, 52) and (170, 82), so the middle one flies
            // higher.
            StarPath(cr, 90.0 + i * 40, 82.0 - (i % 2) * 30, 4, 18, 4, 0);
            SetColor(cr, kYellow, 0.95);
            cairo_fill(cr);
        }
        Glow(cr, 128, 100, 70, kYellow, 0.5);
    }
    cairo_rectangle(cr, 114, 120, 28, 120);
    SetColor(cr, ribbon, 1.0);
    cairo_fill(cr);
    // Lid, closed on the box or tipped off to the side.
    cairo_save(cr);
    if (open) {
        // Turns the lid by about 18 degrees round its own point (128, 104) and carries that point
        // to (146, 62). The bow is drawn before the matrix is restored, so it tips along with the
        // lid.
        cairo_translate(cr, 146, 62);
        cairo_rotate(cr, 0.32);
        cairo_translate(cr, -128, -104);
    }
    RoundedRect(cr, 34, 90, 188, 40, 12);
    SetColor(cr, red, 1.0);
    cairo_fill(cr);
    cairo_rectangle(cr, 112, 90, 32, 40);
    SetColor(cr, ribbon, 1.0);
    cairo_fill(cr);
    // Bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, 128, 86);
        // A scale of -1 mirrors the loop, so one set of curves gives both halves of the bow.
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 20, -50, 62, -40, 46, -8);
        cairo_curve_to(cr, 38, 6, 14, 4, 0, 0);
        cairo_restore(cr);
        SetColor(cr, ribbon, 1.0);
        cairo_fill(cr);
    }
    cairo_arc(cr, 128, 84, 11, 0, 2 * M_PI);
    SetColor(cr, Darker(ribbon, 0.15), 1.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

bool DrawGifts(const std::string& dir) {
    bool ok = true;
    for (int open = 0; open <= 1; ++open) {
        cairo_surface_t* s = NewPicture(256, 256);
        cairo_t* cr = cairo_create(s);
        GiftBox(cr, open == 1);
        cairo_destroy(cr);
        ok = Save(s, dir + (open ? "/Sprites/gift_open.png" : "/Sprites/gift_closed.png")) && ok;
    }
    return ok;
}

bool DrawInterfaceShapes(const std::string& dir) {
    bool ok = true;
    // Draws a white rounded rectangle that fills its whole picture and folds the result into ok. A
    // radius of half the height gives round ends: 180 x 180 with 90 is a circle, and 240 x 120
    // with 60 is a pill.
    auto shape = [&](int w, int h, double r, const char* name) {
        cairo_surface_t* s = NewPicture(w, h);
        cairo_t* cr = cairo_create(s);
        RoundedRect(cr, 0, 0, w, h, r);
        SetColor(cr, kWhite, 1.0);
        cairo_fill(cr);
        cairo_destroy(cr);
        ok = Save(s, dir + "/Sprites/UI/" + name + ".png") && ok;
    };
    shape(160, 160, 48, "panel");
    shape(180, 180, 90, "button_round");
    shape(240, 120, 60, "pill");
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = cairo_create(s);
    // The fade ends at radius 64, where the circle touches the picture's edges, so the corners
    // stay clear. An opacity of 0.6 at the halfway point keeps the middle fuller than an even fade
    // would.
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 64);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    ok = Save(s, dir + "/Sprites/UI/soft_circle.png") && ok;
    return ok;
}

}  // namespace artgen
