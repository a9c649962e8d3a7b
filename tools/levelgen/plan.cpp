/*
 * Reads a content folder into a plan with its word lists and blocklist, then generates every
 * planned level and writes the results. GenerateFromSource joins the two halves: ReadSource merges
 * the main plan with the plans it names, and GenerateAll filters the lists, makes a puzzle for
 * each level and writes level files or packs, with the catalogue last. Both halves stop at the
 * first failure and report it in the `error` of their result, where `ok` turns true only at the
 * very end.
 */
#include "plan.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "generator.h"
#include "level_io.h"
#include "level_pack.h"
#include "rng.h"

namespace levelgen {

// Nothing is returned only when the file cannot be opened; an empty file gives an empty string.
// Binary mode keeps line endings as they are, so the parsers deal with '\r' themselves.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// Replaces an existing file. Binary mode keeps '\n' as one byte on every platform, so the same
// levels give the same files.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Also strips '\r', which getline leaves behind on files with Windows line endings.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Changes a to z only, whatever the locale; other bytes stay as they are.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace

std::vector<std::string> ReadWordList(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        // The comment is cut before trimming, so "robin  # small" becomes "ROBIN" without the
        // spaces that stood before the '#'. Duplicates are kept here.
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (!line.empty()) words.push_back(Upper(line));
    }
    return words;
}

std::vector<std::string> ReadBlocklist(const std::string& text) {
    return ReadWordList(text);
}

// All or nothing: a missing field, a wrong type or a failed check in one collection rejects the
// whole plan.
std::optional<Plan> ReadPlan(const std::string& text, std::string* error) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        Plan plan;
        plan.seed = j.at("seed").get<std::uint64_t>();
        if (j.contains("more")) plan.more = j.at("more").get<std::vector<std::string>>();
        const bool packed = j.value("packed", false);
        const int longestFloor = j.value("longestFloor", 0);
        for (const auto& c : j.at("collections")) {
            PlannedCollection pc;
            // The seed and the plan-wide settings are copied into each collection, because
            // ReadSource moves collections from several plans into one and they must keep the
            // values of their own.
            pc.seed = plan.seed;
            pc.packed = packed;
            pc.longestFloor = longestFloor;
            pc.motif = c.value("motif", std::string());
            pc.key = c.at("key").get<std::string>();
            pc.title = c.at("title").get<std::string>();
            pc.color = c.at("color").get<std::string>();
            pc.levelCount = c.at("levelCount").get<int>();
            pc.rampFrom = c.at("ramp").at(0).get<int>();
            pc.rampTo = c.at("ramp").at(1).get<int>();
            for (const auto& l : c.at("levels")) {
                PlannedLevel pl;
                pl.title = l.at("title").get<std::string>();
                pl.lists = l.at("lists").get<std::vector<std::string>>();
                if (l.contains("words")) {
                    // Upper-cased as ReadWordList does, so pinned words and list words have the
                    // same case.
                    for (const auto& w : l.at("words")) pl.words.push_back(Upper(w.get<std::string>()));
                }
                pc.levels.push_back(std::move(pl));
            }
            // GenerateAll counts up to levelCount and indexes the levels by it, so a larger count
            // would run past the end.
            if (static_cast<int>(pc.levels.size()) != pc.levelCount) {
                throw std::runtime_error("collection " + pc.key + " plans " +
                                         std::to_string(pc.levels.size()) + " levels but levelCount is " +
                                         std::to_string(pc.levelCount));
            }
            // The key becomes part of file names such as Level_<key>_1.json, so path separators,
            // dots and spaces are kept out.
            const bool keySafe = !pc.key.empty() && std::all_of(pc.key.begin(), pc.key.end(), [](char ch) {
                return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
            });
            if (!keySafe)
                throw std::runtime_error("collection key '" + pc.key +
                                         "' must be lower-case letters and digits");
            plan.collections.push_back(std::move(pc));
        }
        return plan;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// A failure leaves the files written so far in place. The counts in the result cover the levels
// finished before it.
GenerateAllResult GenerateAll(const Plan& plan, const std::map<std::string, std::vector<std::string>>& lists,
                              const std::vector<std::string>& blocklist, const std::filesystem::path& outDir,
                              const std::function<void(int, int)>& progress) {
    GenerateAllResult result;
    const std::filesystem::path dir = outDir / "LevelCollections";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        result.error = "cannot create " + dir.string() + ": " + ec.message();
        return result;
    }
    // Each list is filtered once here, however many levels draw from it, and both loops below use
    // the filtered words.
    std::map<std::string, std::vector<std::string>> filtered;
    for (const auto& [name, words] : lists) {
        std::vector<std::string> rejected;
        filtered[name] = FilterCandidates(words, blocklist, &rejected);
        for (const std::string& r : rejected) result.notes.push_back(name + ": " + r);
    }
    int total = 0;
    for (const auto& c : plan.collections) total += c.levelCount;

    const Generator generator(blocklist);
    std::vector<CatalogueEntry> catalogue;
    int done = 0;
    for (const PlannedCollection& c : plan.collections) {
        catalogue.push_back({c.key, c.levelCount, c.color, c.packed, c.motif, c.title});
        ++result.collections;
        std::vector<Puzzle> pack;
        // The theme is every word the collection's levels draw from.
        std::vector<std::string> theme;
        for (const PlannedLevel& pl : c.levels) {
            for (const std::string& name : pl.lists) {
                const auto it = filtered.find(name);
                // A missing list is passed over here, since the level loop below reports it with
                // the level that names it.
                if (it == filtered.end()) continue;
                for (const std::string& w : it->second) {
                    if (std::find(theme.begin(), theme.end(), w) == theme.end()) theme.push_back(w);
                }
            }
        }
        for (int n = 1; n <= c.levelCount; ++n) {
            const PlannedLevel& pl = c.levels[static_cast<std::size_t>(n - 1)];
            // Spreads the difficulty evenly from the first level to the last: a ramp from 200 to
            // 800 over four levels gives 200, 400, 600 and 800. A single level takes the start of
            // the ramp, as the division would be by zero.
            const int difficulty = c.levelCount > 1
                                       ? c.rampFrom + (c.rampTo - c.rampFrom) * (n - 1) / (c.levelCount - 1)
                                       : c.rampFrom;
            LevelParams params = ParamsForDifficulty(difficulty);
            // The floor can only raise the limit, and no further than the grid's longer side. With
            // a floor of 9, a grid of 8 by 7 and a limit of 6, the new limit is min(9, 8) = 8.
            if (c.longestFloor > 0)
                params.maxLength =
                    std::max(params.maxLength, std::min(c.longestFloor, std::max(params.width, params.height)));
            params.pinnedWords = pl.words;
            params.themeWords = theme;
            std::vector<std::string> candidates;
            for (const std::string& name : pl.lists) {
                const auto it = filtered.find(name);
                if (it == filtered.end()) {
                    result.error =
                        "level " + c.key + " " + std::to_string(n) + " names the missing word list " + name;
                    return result;
                }
                for (const std::string& w : it->second) {
                    // A word found in several lists is taken once, at its first place.
                    if (std::find(candidates.begin(), candidates.end(), w) == candidates.end())
                        candidates.push_back(w);
                }
            }
            // The random stream depends on the key, the level number and the seed of the
            // collection's own plan, not on the levels made before, so reordering collections does
            // not change it. The slash keeps "a1/1" and "a/11" apart. The product may overflow,
            // which for unsigned numbers simply wraps.
            Rng rng(HashText(c.key + "/" + std::to_string(n), c.seed * 0x9E3779B97F4A7C15ull + 1));
            Puzzle puzzle;
            if (!generator.Generate(params, candidates, rng, puzzle)) {
                result.error =
                    "no puzzle found for " + c.key + " " + std::to_string(n) + " (" + pl.title + ")";
                return result;
            }
            puzzle.title = pl.title;
            const std::string name = "Level_" + c.key + "_" + std::to_string(n) + ".json";
            if (!c.packed && !WriteFile(dir / name, WriteLevelJson(puzzle))) {
                result.error = "cannot write " + (dir / name).string();
                return result;
            }
            // One flag per cell, so a cell shared by crossing words counts once: two five-letter
            // words that cross cover 9 cells. The index is x * height + y, as the grid is stored
            // by columns; with height 9, cell (2, 3) is 21.
            std::vector<char> covered(puzzle.grid.size(), 0);
            for (const PlacedWord& w : puzzle.words) {
                for (std::size_t k = 0; k < w.value.size(); ++k) {
                    const int kk = static_cast<int>(k);
                    covered[static_cast<std::size_t>((w.first.x + kk * w.dx) * puzzle.height + w.first.y +
                                                     kk * w.dy)] = 1;
                }
                for (int d = 0; d < 8; ++d) {
                    if (kDirX[d] == w.dx && kDirY[d] == w.dy) ++result.directionCounts[d];
                }
            }
            result.cellsInWords += static_cast<int>(std::count(covered.begin(), covered.end(), 1));
            result.cells += static_cast<int>(puzzle.grid.size());
            result.words += static_cast<int>(puzzle.words.size());
            ++result.levels;
            // Moves the puzzle away, so this has to come after the counting above.
            if (c.packed) pack.push_back(std::move(puzzle));
            if (progress) progress(++done, total);
        }
        // A pack is written once all its collection's levels exist; a failure halfway through
        // leaves no new pack for it.
        if (c.packed && !WriteFile(dir / PackFileName(c.key), WriteLevelPack(pack))) {
            result.error = "cannot write " + (dir / PackFileName(c.key)).string();
            return result;
        }
    }
    // Comes last, so a new catalogue is written only after all the levels it names.
    if (!WriteFile(dir / "level_collections.json", WriteCatalogueJson(catalogue))) {
        result.error = "cannot write the catalogue";
        return result;
    }
    result.ok = true;
    return result;
}

// On failure the result may be partly filled, so `ok` must be tested before the rest is used.
SourceContent ReadSource(const std::filesystem::path& sourceDir) {
    SourceContent result;
    const auto planText = ReadFile(sourceDir / "collections.json");
    if (!planText) {
        result.error = "cannot read " + (sourceDir / "collections.json").string();
        return result;
    }
    std::string error;
    auto plan = ReadPlan(*planText, &error);
    if (!plan) {
        result.error = "collections.json: " + error;
        return result;
    }
    // Loads the lists that a plan's levels name, each once, under the prefixed name. It sets the
    // error itself and returns false when a file cannot be read.
    auto readLists = [&](const Plan& part, const std::filesystem::path& folder, const std::string& prefix) {
        for (const auto& c : part.collections) {
            for (const auto& l : c.levels) {
                for (const std::string& name : l.lists) {
                    if (result.lists.count(prefix + name)) continue;
                    const auto text = ReadFile(folder / "words" / (name + ".txt"));
                    if (!text) {
                        result.error = "cannot read word list " + prefix + name;
                        return false;
                    }
                    result.lists[prefix + name] = ReadWordList(*text);
                }
            }
        }
        return true;
    };
    // Runs before other collections are added to the plan, because their lists lie in other
    // folders.
    if (!readLists(*plan, sourceDir, "")) return result;
    // Only the main plan's `more` is followed; one inside a named plan is not read.
    for (const std::string& folder : plan->more) {
        const auto text = ReadFile(sourceDir / folder / "collections.json");
        const auto part = text ? ReadPlan(*text, &error) : std::nullopt;
        if (!part) {
            result.error = folder + "/collections.json: " + (text ? error : std::string("cannot read it"));
            return result;
        }
        // The lists are loaded while the levels still hold bare names, since those form the file
        // path. For folder "extra" and list "birds" this reads extra/words/birds.txt and stores it
        // as "extra/birds"; the loop below then renames the level's entry to match. The prefix
        // keeps lists of the same name in different folders apart.
        if (!readLists(*part, sourceDir / folder, folder + "/")) return result;
        for (PlannedCollection c : part->collections) {
            for (PlannedLevel& l : c.levels)
                for (std::string& name : l.lists) name = folder + "/" + name;
            plan->collections.push_back(std::move(c));
        }
    }
    // One blocklist, from the main folder, serves all the merged collections.
    const auto blockText = ReadFile(sourceDir / "blocklist.txt");
    if (!blockText) {
        result.error = "cannot read blocklist.txt";
        return result;
    }
    result.blocklist = ReadBlocklist(*blockText);
    result.plan = std::move(*plan);
    result.ok = true;
    return result;
}

// When the source cannot be read, its error is passed on and nothing is created in `outDir`.
GenerateAllResult GenerateFromSource(const std::filesystem::path& sourceDir,
                                     const std::filesystem::path& outDir,
                                     const std::function<void(int, int)>& progress) {
    const SourceContent source = ReadSource(sourceDir);
    if (!source.ok) {
        GenerateAllResult result;
        result.error = source.error;
        return result;
    }
    return GenerateAll(source.plan, source.lists, source.blocklist, outDir, progress);
}

}  // namespace levelgen
