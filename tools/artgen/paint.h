#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb ParseHex(const std::string& text);  // "#RRGGBB"
Rgb Mix(Rgb a, Rgb b, double t);        // t = 0 gives a
Rgb Lighter(Rgb c, double t);           // towards white
Rgb Darker(Rgb c, double t);            // towards black

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, const double* xy, int points);
void StarPath(cairo_t* cr, double cx, double cy, int tips, double outer, double inner, double rotation);
// A radial glow: `c` at full `alpha` in the middle fading to nothing at radius `r`.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);

// A transparent ARGB picture of the given size, and writing it out (false on failure).
cairo_surface_t* NewPicture(int w, int h);
bool Save(cairo_surface_t* surface, const std::string& path);

}  // namespace artgen
