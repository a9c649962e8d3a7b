/*
 * Paints the small interface pictures with cairo and writes them as PNG files below the folder it
 * is given. Each picture has its own surface and a context that starts with white and round line
 * ends; the context is destroyed before the surface goes to Save, which releases it. Shapes sit at
 * fixed pixel positions, so changing a picture's size means moving them too. A failed picture does
 * not stop the others, it only turns the final result false.
 */
#include "icons.h"

#include <cmath>

#include "paint.h"

namespace artgen {

namespace {

const Rgb kWhite{1, 1, 1};

cairo_t* Begin(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    SetColor(cr, kWhite, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    return cr;
}

bool Settings(const std::string& dir) {
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = Begin(s);
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 64, 64);
        cairo_rotate(cr, i * M_PI / 4);
        RoundedRect(cr, -11, -58, 22, 30, 6);
        // The path outlives the restore: cairo fixes points in device space as they are added, so
        // the tooth keeps its turn of i * 45 degrees.
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // The teeth are filled before this step because they reach in to 28 from the centre while the
    // disc reaches out to 40; in one even-odd path that overlap would become holes. Here the rule
    // cuts only the hub of radius 17.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, 64, 64, 40, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 64, 64, 17, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/settings.png");
}

bool Close(const std::string& dir) {
    cairo_surface_t* s = NewPicture(96, 96);
    cairo_t* cr = Begin(s);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, 22, 22);
    cairo_line_to(cr, 74, 74);
    cairo_move_to(cr, 74, 22);
    cairo_line_to(cr, 22, 74);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/close.png");
}

bool Check(const std::string& dir) {
    cairo_surface_t* s = NewPicture(96, 96);
    cairo_t* cr = Begin(s);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, 18, 50);
    cairo_line_to(cr, 40, 72);
    cairo_line_to(cr, 80, 26);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/check.png");
}

bool Sound(const std::string& dir) {
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = Begin(s);
    const double speaker[] = {14, 48, 38, 48, 66, 22, 66, 106, 38, 80, 14, 80};
    Polygon(cr, speaker, 6);
    cairo_fill(cr);
    cairo_set_line_width(cr, 9);
    cairo_arc(cr, 70, 64, 20, -0.8, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 70, 64, 40, -0.85, 0.85);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/sound.png");
}

bool Music(const std::string& dir) {
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = Begin(s);
    for (double x : {40.0, 96.0}) {
        cairo_save(cr);
        cairo_translate(cr, x - 12, x == 40.0 ? 96 : 86);
        cairo_scale(cr, 1.3, 1.0);
        cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    const double beam[] = {40, 30, 96, 18, 96, 34, 40, 46};
    Polygon(cr, beam, 4);
    cairo_fill(cr);
    // The stems stop level with the centres of the note heads: 30 + 66 = 96 and 18 + 68 = 86.
    cairo_rectangle(cr, 34, 30, 9, 66);
    cairo_rectangle(cr, 90, 18, 9, 68);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/music.png");
}

bool Gift(const std::string& dir) {
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = Begin(s);
    // Lid and box, with the ribbon left as a gap down the middle.
    RoundedRect(cr, 12, 44, 104, 24, 6);
    RoundedRect(cr, 20, 72, 88, 46, 6);
    cairo_fill(cr);
    // CLEAR erases whatever the fill covers, so the ribbon is transparent rather than painted.
    // OVER has to come back before the bow, or the bow would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 58, 44, 12, 74);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The bow: two loops and a knot on the lid.
    cairo_set_line_width(cr, 9);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 64 + side * 17, 28);
        cairo_rotate(cr, side * -0.35);
        cairo_scale(cr, 1.0, 0.7);
        cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
        // Dropping the 0.7 squash before stroking keeps the pen 9 pixels wide all round the loop.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 64, 36, 8, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/gift.png");
}

bool XpStar(const std::string& dir) {
    cairo_surface_t* s = NewPicture(128, 128);
    cairo_t* cr = Begin(s);
    StarPath(cr, 64, 68, 5, 58, 26, 0);
    SetColor(cr, {0.86, 0.55, 0.05}, 1.0);
    cairo_set_line_width(cr, 8);
    // The fill that follows covers the inner half of this 8 pixel line, leaving a 4 pixel rim
    // outside the star.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10, 0, 120);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.90, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.70, 0.10);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, 50, 50, 7, 0, 2 * M_PI);
    SetColor(cr, kWhite, 0.7);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Save(s, dir + "/Sprites/Icons/xp_star.png");
}

bool Switch(const std::string& dir, bool on) {
    cairo_surface_t* s = NewPicture(200, 110);
    cairo_t* cr = Begin(s);
    RoundedRect(cr, 4, 4, 192, 102, 51);
    SetColor(cr, on ? Rgb{0.30, 0.72, 0.45} : Rgb{0.75, 0.77, 0.82}, 1.0);
    cairo_fill(cr);
    // The knob shares its centre with the track's round end: 4 + 51 = 55 on the left, 196 - 51 =
    // 145 on the right.
    cairo_arc(cr, on ? 145 : 55, 55, 40, 0, 2 * M_PI);
    SetColor(cr, kWhite, 1.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Save(s, dir + (on ? "/Sprites/UI/toggle_on.png" : "/Sprites/UI/toggle_off.png"));
}

}  // namespace

bool DrawInterfaceIcons(const std::string& dir) {
    bool ok = Settings(dir);
    // The call stands left of && so that it still runs after an earlier failure.
    ok = Close(dir) && ok;
    ok = Check(dir) && ok;
    ok = Sound(dir) && ok;
    ok = Music(dir) && ok;
    ok = Gift(dir) && ok;
    ok = XpStar(dir) && ok;
    ok = Switch(dir, true) && ok;
    ok = Switch(dir, false) && ok;
    return ok;
}

}  // namespace artgen
