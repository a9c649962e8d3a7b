/*
 * Turns levels and catalogues into JSON text and back; opening files is left to the callers. The
 * writers build the text by hand, which fixes its layout and field order, while the readers parse
 * with nlohmann::json and turn a thrown error into an empty result and a message. A grid is an
 * array of columns, and a word is stored by its first and last cells, from which the reader works
 * out the step between letters.
 */
#include "level_io.h"

#include <nlohmann/json.hpp>

namespace levelgen {

// Works byte by byte, so UTF-8 text passes through unchanged. The loop variable is unsigned
// because bytes from 0x80 up would otherwise compare as negative and be escaped as control
// characters.
std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

namespace {

std::string Coordinates(const Cell& c) {
    return "{\"x\": " + std::to_string(c.x) + ", \"y\": " + std::to_string(c.y) + "}";
}

}  // namespace

std::string PackFileName(const std::string& theme) {
    return "Pack_" + theme + ".txt";
}

// The "theme" field of a level holds the level's own title, unlike the catalogue's field of that
// name, which holds the collection's key.
std::string WriteLevelJson(const Puzzle& p) {
    std::string out = "{\n  \"theme\": " + JsonQuote(p.title) + ",\n  \"words\": [\n";
    for (std::size_t i = 0; i < p.words.size(); ++i) {
        const PlacedWord& w = p.words[i];
        out += "    {\"value\": " + JsonQuote(w.value) + ", \"firstCoordinates\": " + Coordinates(w.first) +
               ", \"lastCoordinates\": " + Coordinates(w.Last()) + "}";
        out += i + 1 < p.words.size() ? ",\n" : "\n";
    }
    out += "  ],\n  \"grid\": [\n";
    // Each printed line is one column: the outer index is x and the inner one y, as ReadLevelJson
    // expects.
    for (int x = 0; x < p.width; ++x) {
        out += "    [";
        for (int y = 0; y < p.height; ++y) {
            out += '"';
            out += p.At(x, y);
            out += y + 1 < p.height ? "\", " : "\"";
        }
        out += x + 1 < p.width ? "],\n" : "]\n";
    }
    out += "  ]\n}\n";
    return out;
}

std::string WriteCatalogueJson(const std::vector<CatalogueEntry>& collections) {
    std::string out = "{\n  \"levelCollections\": [\n";
    for (std::size_t i = 0; i < collections.size(); ++i) {
        const CatalogueEntry& c = collections[i];
        out += "    {\"theme\": " + JsonQuote(c.theme) + ", \"levelCount\": " + std::to_string(c.levelCount) +
               ", \"color\": " + JsonQuote(c.color);
        // Optional fields are left out at their defaults, and ReadCatalogueJson puts the same
        // defaults back.
        if (!c.title.empty()) out += ", \"title\": " + JsonQuote(c.title);
        if (c.packed) out += ", \"packed\": true";
        if (!c.motif.empty()) out += ", \"motif\": " + JsonQuote(c.motif);
        out += "}";
        out += i + 1 < collections.size() ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}

std::optional<Puzzle> ReadLevelJson(const std::string& text, std::string* error) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        Puzzle p;
        p.title = j.at("theme").get<std::string>();
        const auto& grid = j.at("grid");
        p.width = static_cast<int>(grid.size());
        // The first column sets the height that the others must match. An empty grid gets height
        // 0, since at(0) would throw on it.
        p.height = p.width > 0 ? static_cast<int>(grid.at(0).size()) : 0;
        p.grid.assign(static_cast<std::size_t>(p.width * p.height), '?');
        for (int x = 0; x < p.width; ++x) {
            const auto& column = grid.at(static_cast<std::size_t>(x));
            if (static_cast<int>(column.size()) != p.height)
                throw std::runtime_error("grid is not rectangular");
            for (int y = 0; y < p.height; ++y) {
                const std::string letter = column.at(static_cast<std::size_t>(y)).get<std::string>();
                // The size is in bytes, so a letter that takes several bytes in UTF-8 is refused
                // too.
                if (letter.size() != 1) throw std::runtime_error("grid entry is not one character");
                p.At(x, y) = letter[0];
            }
        }
        for (const auto& w : j.at("words")) {
            PlacedWord pw;
            pw.value = w.at("value").get<std::string>();
            pw.first = {w.at("firstCoordinates").at("x").get<int>(),
                        w.at("firstCoordinates").at("y").get<int>()};
            const Cell last{w.at("lastCoordinates").at("x").get<int>(),
                            w.at("lastCoordinates").at("y").get<int>()};
            const int ddx = last.x - pw.first.x;
            const int ddy = last.y - pw.first.y;
            // The sign of each difference gives a step of -1, 0 or 1: from (5, 2) to (1, 6) the
            // step is (-1, 1).
            pw.dx = (ddx > 0) - (ddx < 0);
            pw.dy = (ddy > 0) - (ddy < 0);
            const int n = static_cast<int>(pw.value.size()) - 1;
            // A last cell off the word's line is kept visible to the rule check as a bad direction.
            if (pw.Last() != last) {
                pw.dx = ddx;
                pw.dy = ddy;
                // A five-letter word has n = 4. Ending 8 cells along x it gets dx = 2; ending 3
                // cells along, which 4 does not divide, it gets dx = 2 from the other branch. The
                // test of n comes first because a one-letter word would divide by zero.
                if (n > 0 && ddx % n == 0 && ddy % n == 0) {
                    pw.dx = ddx / n;
                    pw.dy = ddy / n;
                } else {
                    pw.dx = 2;
                }
            }
            p.words.push_back(pw);
        }
        return p;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<std::vector<CatalogueEntry>> ReadCatalogueJson(const std::string& text, std::string* error) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        std::vector<CatalogueEntry> out;
        for (const auto& c : j.at("levelCollections")) {
            // The values follow the declaration order of CatalogueEntry, with title last. Motif
            // and title are both strings, so swapping them would still compile.
            out.push_back({c.at("theme").get<std::string>(), c.at("levelCount").get<int>(),
                           c.at("color").get<std::string>(), c.value("packed", false),
                           c.value("motif", std::string()), c.value("title", std::string())});
        }
        return out;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace levelgen
