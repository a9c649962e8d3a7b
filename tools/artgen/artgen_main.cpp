// Draws every packaged picture: collection backgrounds, sprites, icons and interface shapes.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backgrounds.h"
#include "icons.h"
#include "paint.h"
#include "sprites.h"
#include "trophy.h"

namespace {

// Lays every picture below `dir` onto one sheet (a grey, checked backdrop shows white sprites).
bool ContactSheet(const std::string& dir, const std::string& out) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() == ".png") files.push_back(e.path().string());
    }
    // Directory iteration has no guaranteed order, so sorting by path keeps each picture in the
    // same place from run to run.
    std::sort(files.begin(), files.end());
    const int cell = 200, cols = 8;
    // Rounds up so that a part-filled last row still gets its space: 17 files give (17 + 7) / 8 =
    // 3 rows.
    const int rows = static_cast<int>((files.size() + cols - 1) / cols);
    cairo_surface_t* sheet = artgen::NewPicture(cols * cell, rows * cell);
    cairo_t* cr = cairo_create(sheet);
    for (int y = 0; y < rows * cell; y += 20) {
        for (int x = 0; x < cols * cell; x += 20) {
            const bool dark = ((x + y) / 20) % 2;
            cairo_set_source_rgb(cr, dark ? 0.55 : 0.62, dark ? 0.57 : 0.64, dark ? 0.62 : 0.69);
            cairo_rectangle(cr, x, y, 20, 20);
            cairo_fill(cr);
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        cairo_surface_t* pic = cairo_image_surface_create_from_png(files[i].c_str());
        const double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
        // Fits the picture into 176 x 176 without distorting it. A 1080 x 1920 background takes
        // the smaller factor, 176 / 1920, and comes out 99 x 176; a 64 pixel sprite is enlarged
        // 2.75 times.
        const double scale = std::min((cell - 24) / w, (cell - 24) / h);
        const double x = static_cast<double>(i % cols) * cell, y = static_cast<double>(i / cols) * cell;
        cairo_save(cr);
        // Centres the picture across the cell, and down a 180 pixel band that starts 4 pixels from
        // the top, which leaves the last 16 pixels for the label.
        cairo_translate(cr, x + (cell - w * scale) / 2, y + 4 + (cell - 20 - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        const std::string name = std::filesystem::path(files[i]).stem().string();
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, x + 6, y + cell - 6);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    return artgen::Save(sheet, out);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Glyphfield picture generator"};
    std::string out;
    std::string catalogue;
    std::string sheet;
    app.add_option("--out", out, "assets folder to write the pictures into")->required();
    app.add_option("--catalogue", catalogue, "level catalogue naming the collections and colours")
        ->required();
    app.add_option("--sheet", sheet, "also write a contact sheet of every picture to this PNG");
    CLI11_PARSE(app, argc, argv);

    std::ifstream in(catalogue);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, malformed text gives a discarded value, so a file that cannot
    // be opened and one that cannot be parsed both end in the same error below.
    nlohmann::json cat = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || cat.is_discarded() || !cat.contains("levelCollections")) {
        std::cerr << "artgen: cannot read the catalogue " << catalogue << "\n";
        return 1;
    }
    bool ok = true;
    for (const auto& c : cat["levelCollections"]) {
        const std::string key = c.value("theme", "");
        // The drawing call stands to the left of && so that it runs even after an earlier failure:
        // one bad picture does not stop the others, yet ok stays false. An entry without a colour
        // falls back to grey, and one without a motif passes an empty string, which picks the
        // shapes by theme.
        ok = artgen::DrawBackground(key, c.value("color", "#888888"),
                                    out + "/LevelCollections/background_" + key + ".png",
                                    c.value("motif", "")) &&
             ok;
    }
    ok = artgen::DrawShine(out) && ok;
    ok = artgen::DrawGems(out) && ok;
    ok = artgen::DrawBolts(out) && ok;
    ok = artgen::DrawHand(out) && ok;
    ok = artgen::DrawCoin(out) && ok;
    ok = artgen::DrawBoosterIcons(out) && ok;
    ok = artgen::DrawGifts(out) && ok;
    ok = artgen::DrawInterfaceShapes(out) && ok;
    ok = artgen::DrawInterfaceIcons(out) && ok;
    ok = artgen::DrawTrophy(out) && ok;
    // The sheet reads the pictures back from disk, so it comes after all of them and is skipped if
    // one failed.
    if (ok && !sheet.empty()) ok = ContactSheet(out, sheet);
    // The sheet's labels load fonts; release them so leak checks stay quiet.
    cairo_debug_reset_static_data();
    // Fontconfig is shut down after cairo has dropped its static data, because cairo's font caches
    // can still hold fontconfig objects.
    FcFini();
    return ok ? 0 : 1;
}
