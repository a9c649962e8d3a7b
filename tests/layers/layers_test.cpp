/*
 * Holds the source tree to its layer order, and tries the rules behind that check on small made-up
 * files. The first two tests read the real tree below GLYPHFIELD_TEST_SOURCE_DIR, so they fail
 * when an include or a new folder breaks the order. The others pass text or edges straight to the
 * same functions and need no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layers/include_graph.h"

namespace gf::layers {
namespace {

// Stands in for the top folders of the tree when sources are made up; an include whose first
// folder is not listed is ignored as third-party.
const std::vector<std::string> kFolders = {"engine",          "json", "content", "config",         "ui",
                                           "board",           "game", "scenes",  "local_services", "app",
                                           "browser_services"};

// One message per line, so a failed comparison prints every fault at once, and no faults give an
// empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(LayerOrderTest, SourceTreeIncludesOnlyDownwardAndHasNoCycle) {
    const auto edges = ReadIncludeEdges(std::string(GLYPHFIELD_TEST_SOURCE_DIR) + "/src");
    // With no edges both checks below would pass without having checked anything.
    ASSERT_FALSE(edges.empty()) << "no includes read: wrong source folder?";
    EXPECT_EQ(Join(EdgesAgainstOrder(edges)), "");
    const auto cycle = FindCycle(edges);
    EXPECT_FALSE(cycle) << *cycle;
}

// A folder with no include across yet would pass the test above unseen; each must have its rank.
TEST(LayerOrderTest, EveryFolderOfTheTreeHasARank) {
    const std::filesystem::path src = std::string(GLYPHFIELD_TEST_SOURCE_DIR) + "/src";
    std::vector<std::string> unranked;
    for (const auto& entry : std::filesystem::directory_iterator(src)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        if (!FolderOrder().RankOf(folder)) unranked.push_back(folder);
    }
    // Engine subfolders have an order of their own and are looked up as "engine/" plus the name.
    for (const auto& entry : std::filesystem::directory_iterator(src / "engine")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "engine/" + entry.path().filename().string();
        if (!EngineOrder().RankOf(folder)) unranked.push_back(folder);
    }
    EXPECT_EQ(Join(unranked), "");
}

TEST(LayerOrderTest, LayersOfPaths) {
    EXPECT_EQ(LayerOf("board/cell.h"), "board");
    EXPECT_EQ(LayerOf("engine/ui/text.h"), "engine/ui");
    EXPECT_EQ(LayerOf("engine/engine.h"), "engine");
    EXPECT_EQ(LayerOf("cell.h"), "");
}

// Each made-up file includes one header; the expected text is empty when the include is allowed.
TEST(LayerOrderTest, JudgesEachKindOfInclude) {
    struct Case {
        std::string file, include, fault;
    };
    const std::vector<Case> cases = {
        {"game/game.cpp", "board/board.h", ""},
        {"board/board.cpp", "engine/ui/image.h", ""},
        {"engine/ui/text.cpp", "engine/text/text_layout.h", ""},
        {"board/board.cpp", "board/cell.h", ""},
        {"board/board.cpp", "nlohmann/json.hpp", ""},  // not one of ours
        {"board/board_builder.cpp", "game/game.h",
         "board/board_builder.cpp:3: board includes game (a higher layer)\n"},
        {"content/booster_table.h", "config/remote_config.h", ""},
        {"config/remote_config.cpp", "content/level.h",
         "config/remote_config.cpp:3: config includes content (a higher layer)\n"},
        {"engine/core/object.h", "board/cell.h",
         "engine/core/object.h:3: engine/core includes board (a higher layer)\n"},
        {"engine/text/text_layout.h", "engine/ui/text.h",
         "engine/text/text_layout.h:3: engine/text includes engine/ui (a higher layer)\n"},
        {"browser_services/lock.cpp", "local_services/files.h",
         "browser_services/lock.cpp:3: browser_services includes local_services (side by side in the layer "
         "order)\n"},
        {"app/main.cpp", "browser_services/lock.h", ""},
        {"gadgets/gizmo.cpp", "board/cell.h",
         "gadgets/gizmo.cpp:3: gadgets includes board (gadgets is not in the layer order)\n"},
    };
    std::vector<std::string> folders = kFolders;
    // A known folder that has no rank, so its include is read as an edge and then reported as
    // missing from the order.
    folders.push_back("gadgets");
    for (const auto& c : cases) {
        const std::string text = "#pragma once\n\n#include \"" + c.include + "\"\n";
        EXPECT_EQ(Join(EdgesAgainstOrder(EdgesOfFile(c.file, text, folders))), c.fault)
            << c.file << " -> " << c.include;
    }
}

// Four lines name game/game.h or board/board.h, but only the third is a quoted include that starts
// its line. Spaces around the # are allowed, and the skipped lines still count towards its number.
TEST(LayerOrderTest, ReadsIncludeLinesOnly) {
    const std::string text =
        "// #include \"game/game.h\" in a comment\n"
        "#include <board/board.h>\n"
        "  #  include \"game/game.h\"\n"
        "const char* s = \"game/game.h\";\n";
    const auto edges = EdgesOfFile("board/board.cpp", text, kFolders);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].line, 3);
    EXPECT_EQ(edges[0].to, "game");
}

TEST(LayerOrderTest, FindsCyclesBetweenFolders) {
    auto edge = [](std::string from, std::string to) { return IncludeEdge{from + "/x.cpp", 1, from, to}; };
    // game reaches ui both directly and through board. Arriving twice at a finished layer is not a
    // cycle.
    EXPECT_FALSE(FindCycle({edge("game", "board"), edge("board", "ui"), edge("game", "ui")}));
    // The search starts from layers in alphabetical order, so the text begins with board although
    // the edges are listed from game.
    EXPECT_EQ(FindCycle({edge("game", "board"), edge("board", "ui"), edge("ui", "game")}),
              "board -> ui -> game -> board");
    EXPECT_EQ(FindCycle({edge("engine/text", "engine/ui"), edge("engine/ui", "engine/text")}),
              "engine/text -> engine/ui -> engine/text");
}

}  // namespace
}  // namespace gf::layers
