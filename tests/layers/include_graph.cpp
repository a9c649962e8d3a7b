/*
 * Turns the quoted includes of a source tree into edges between layers and judges those edges.
 * ReadIncludeEdges walks the tree and hands each file's text to EdgesOfFile, which names the
 * layers at both ends with LayerOf. The resulting list feeds two independent checks:
 * EdgesAgainstOrder compares ranks in the two fixed orders, and FindCycle looks only at the graph
 * and knows no order.
 */
#include "layers/include_graph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace gf::layers {

namespace fs = std::filesystem;

std::string LayerOf(std::string_view path) {
    const auto first = path.find('/');
    if (first == std::string_view::npos) return {};
    if (path.substr(0, first) != "engine") return std::string(path.substr(0, first));
    const auto second = path.find('/', first + 1);
    // A file directly in engine/ has one slash and belongs to plain "engine"; with two,
    // "engine/ui/text.h" is cut at the second to "engine/ui".
    if (second == std::string_view::npos) return "engine";
    return std::string(path.substr(0, second));
}

// The rank is the index of the inner list that holds the layer. An unknown layer gives nullopt,
// which must be told apart from rank 0, the lowest layer.
std::optional<int> LayerOrder::RankOf(std::string_view layer) const {
    for (std::size_t r = 0; r < ranks.size(); ++r)
        if (std::find(ranks[r].begin(), ranks[r].end(), layer) != ranks[r].end()) return static_cast<int>(r);
    return std::nullopt;
}

// Built at the first call and kept for the rest of the run, so the reference stays valid. A new
// folder needs a place here, or its edges are reported as not in the order.
const LayerOrder& FolderOrder() {
    static const LayerOrder order{{{"engine"},
                                   {"json"},
                                   {"platform"},
                                   {"config"},
                                   {"content"},
                                   {"ui"},
                                   {"board"},
                                   {"game"},
                                   {"services"},
                                   {"ads"},
                                   {"progression"},
                                   {"boosters"},
                                   {"tutorial"},
                                   {"scenes"},
                                   {"local_services", "browser_services"},
                                   {"app"}}};
    return order;
}

// Plain "engine" has no rank here, so an edge between a file directly in engine/ and an engine
// subfolder is reported as not in the order.
const LayerOrder& EngineOrder() {
    static const LayerOrder order{{{"engine/files"},
                                   {"engine/log"},
                                   {"engine/time"},
                                   {"engine/resources"},
                                   {"engine/store"},
                                   {"engine/core"},
                                   {"engine/decode"},
                                   {"engine/text"},
                                   {"engine/ui"},
                                   {"engine/tween"},
                                   {"engine/animator"},
                                   {"engine/audio"},
                                   {"engine/render"},
                                   {"engine/systems"}}};
    return order;
}

std::vector<IncludeEdge> EdgesOfFile(const std::string& file, std::string_view text,
                                     const std::vector<std::string>& srcFolders) {
    // Anchored at the start of the line, so an include after // does not match, nor does one in
    // angle brackets. The re delimiter is needed because the pattern itself contains )".
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<IncludeEdge> edges;
    const std::string from = LayerOf(file);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before any line is skipped, so numbers start at 1 and match the file.
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        const auto slash = target.find('/');
        if (slash == std::string::npos) continue;
        if (std::find(srcFolders.begin(), srcFolders.end(), target.substr(0, slash)) == srcFolders.end())
            continue;
        std::string to = LayerOf(target);
        if (to != from) edges.push_back({file, number, from, std::move(to)});
    }
    return edges;
}

std::vector<IncludeEdge> ReadIncludeEdges(const fs::path& srcRoot) {
    std::vector<std::string> folders;
    // The folder names are gathered before any file is read, since each file may include from any
    // of them.
    for (const auto& entry : fs::directory_iterator(srcRoot))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::vector<IncludeEdge> edges;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // generic_string gives forward slashes on every platform, which LayerOf relies on.
        auto found = EdgesOfFile(fs::relative(entry.path(), srcRoot).generic_string(), text.str(), folders);
        edges.insert(edges.end(), found.begin(), found.end());
    }
    // Directory iteration has no set order; sorting by file and line keeps the messages the same
    // from run to run.
    std::sort(edges.begin(), edges.end(), [](const IncludeEdge& a, const IncludeEdge& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return edges;
}

namespace {

bool IsEngine(const std::string& layer) {
    // The slash keeps a folder whose name merely begins with "engine" from counting as part of it.
    return layer == "engine" || layer.starts_with("engine/");
}

// The layer as the folder order sees it: every engine subfolder is "engine".
std::string Folder(const std::string& layer) {
    return IsEngine(layer) ? "engine" : layer;
}

std::string Where(const IncludeEdge& e) {
    return e.file + ":" + std::to_string(e.line) + ": " + e.from + " includes " + e.to;
}

}  // namespace

std::vector<std::string> EdgesAgainstOrder(const std::vector<IncludeEdge>& edges) {
    std::vector<std::string> faults;
    for (const auto& e : edges) {
        // Subfolders are ranked against each other only when both ends are in the engine.
        // Otherwise engine/core including board is compared as engine, rank 0, against board, rank
        // 6, and the message still names engine/core.
        const bool inEngine = IsEngine(e.from) && IsEngine(e.to);
        const LayerOrder& order = inEngine ? EngineOrder() : FolderOrder();
        const std::string from = inEngine ? e.from : Folder(e.from);
        const std::string to = inEngine ? e.to : Folder(e.to);
        if (from == to) continue;
        const auto fromRank = order.RankOf(from), toRank = order.RankOf(to);
        // Must come before the ranks are compared, because an empty optional may not be
        // dereferenced. If both layers are unknown, the including one is named.
        if (!fromRank || !toRank) {
            faults.push_back(Where(e) + " (" + (fromRank ? to : from) + " is not in the layer order)");
        } else if (*toRank >= *fromRank) {
            faults.push_back(Where(e) + (*toRank == *fromRank ? " (side by side in the layer order)"
                                                              : " (a higher layer)"));
        }
    }
    return faults;
}

// A depth-first search that keeps the layers from the start to the current one in path. It stops
// at the first cycle found.
std::optional<std::string> FindCycle(const std::vector<IncludeEdge>& edges) {
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& e : edges) graph[e.from].insert(e.to);

    // Meeting an OnPath layer again closes a cycle. A Done layer has been followed to its end
    // without finding one, so reaching it by a second way is harmless.
    enum class Mark { None, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::optional<std::string> cycle;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        marks[node] = Mark::OnPath;
        path.push_back(node);
        // The lookup adds an empty set for a layer that includes nothing. Inserting into a
        // std::map leaves iterators and references valid, so this loop and the one over graph
        // below can go on.
        for (const auto& next : graph[node]) {
            if (cycle) return;
            if (marks[next] == Mark::OnPath) {
                std::string text;
                // Drops the part of the path that only leads up to the cycle: with path a, b, c
                // and next b, the text is "b -> c -> b".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    text += *it + " -> ";
                cycle = text + next;
                return;
            }
            if (marks[next] == Mark::None) visit(next);
        }
        path.pop_back();
        marks[node] = Mark::Done;
    };
    // Starts from every unvisited layer, because one start may not reach the whole graph.
    for (const auto& [node, _] : graph) {
        if (cycle) break;
        if (marks[node] == Mark::None) visit(node);
    }
    return cycle;
}

}  // namespace gf::layers
