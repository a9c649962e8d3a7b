/*
 * Shared drawing helpers over cairo. The shape functions only add a closed outline to the current
 * path, so callers choose the colour, fill or stroke it themselves, and may gather several
 * outlines first; Glow paints at once. A picture starts in NewPicture and ends in Save, which
 * consumes the surface.
 */
#include "paint.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace artgen {

// Text that is too short or lacks the '#' gives mid grey; a bad digit pair leaves its channel and
// the later ones at 128, so "#FFzz00" reads as 255, 128, 128.
Rgb ParseHex(const std::string& text) {
    unsigned r = 128, g = 128, b = 128;
    if (text.size() >= 7 && text[0] == '#') std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
    return {r / 255.0, g / 255.0, b / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) {
    return Mix(c, {1, 1, 1}, t);
}
Rgb Darker(Rgb c, double t) {
    return Mix(c, {0, 0, 0}, t);
}

void SetColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const double* xy, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, int tips, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * tips; ++i) {
        // Starts straight up and moves half a tip at a time: 36 degrees for 5 tips.
        const double a = rotation - M_PI / 2 + i * M_PI / tips;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Call it with no path pending, since the arc would join it. The glow's pattern stays behind as
// the source.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

cairo_surface_t* NewPicture(int w, int h) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

// Frees the surface even when writing fails. A folder that cannot be made shows up as a failed
// write.
bool Save(cairo_surface_t* surface, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace artgen
