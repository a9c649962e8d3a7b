// The word list of the longest packaged levels at every window shape: the words stay inside their
// card, no word is cut over two lines, and the lines share the words so that none is left alone
// at the bottom.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "content/word.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/flow/game_flow_fixture.h"
#include "game/word_map.h"
#include "game/wordlist.h"

namespace gf {
namespace {

// Each case puts one packaged level in place of the fixture's first test level, starts the game at
// one window size and reads the laid-out text back. A word knows the index of its first character,
// and the character records give line and corners, so both checks work from the same array. The
// file and the window size are set before StartGame, so the level is built from them.
struct ListCase {
    int width, height;
    const char* level;  // a packaged level file
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase; without it a failure prints the parameter's raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " " << c.level;
}

class WordlistLayoutTest : public test::GameFlowTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WordlistLayoutTest, WordsStayWholeInsideTheCardOnEvenLines) {
    const ListCase c = GetParam();
    // The fixture already holds a Level_Test_1.json, and copy_file fails on an existing target
    // without overwrite_existing.
    std::filesystem::copy_file(test::AssetsDir() / "LevelCollections" / c.level,
                               assets.Path() / "LevelCollections" / "Level_Test_1.json",
                               std::filesystem::copy_options::overwrite_existing);
    Screen::Of(*engine).SetSize({static_cast<float>(c.width), static_cast<float>(c.height)});
    StartGame();
    ASSERT_FALSE(game->ShowsError());
    Wordlist& list = *game->GetRefs().wordlist;
    Text& text = list.GetText();
    const auto& words = game->GetWordMap().ConstWords();
    ASSERT_GE(words.size(), 12u);

    auto card = list.Rect().GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const auto& characters = text.Characters();
    for (const CharacterInfo& info : characters) {
        if (!info.isVisible) continue;
        // Character corners are in the text's own space, the card's in world space, so they are
        // converted before comparing.
        Vec3 bl = text.Rect().TransformPoint(info.bottomLeft), tr = text.Rect().TransformPoint(info.topRight);
        EXPECT_GE(bl.x, card[0].x - 0.5f) << static_cast<char>(info.character) << " left of the card";
        EXPECT_LE(tr.x, card[2].x + 0.5f) << static_cast<char>(info.character) << " right of the card";
        EXPECT_GE(bl.y, card[0].y - 0.5f) << static_cast<char>(info.character) << " below the card";
        EXPECT_LE(tr.y, card[2].y + 0.5f) << static_cast<char>(info.character) << " above the card";
    }
    std::vector<int> perLine(static_cast<std::size_t>(text.LineCount()), 0);
    for (const Word* word : words) {
        // The first character's line stands for the whole word: with a length of 10, offsets 1 to
        // 9 must match it.
        int line = characters.at(word->FirstCharacterIndex).line;
        for (int i = 1; i < Wordlist::CharacterLength(*word); ++i)
            EXPECT_EQ(characters.at(word->FirstCharacterIndex + i).line, line)
                << word->Value.value << " is cut";
        ++perLine.at(static_cast<std::size_t>(line));
    }
    // Two words a line must be possible first: 14 words on 3 lines are checked (14 >= 6), on 8
    // lines they are not (14 < 16).
    if (words.size() >= 2 * perLine.size()) {
        EXPECT_GE(perLine.back(), 2);
    }
}

std::string CaseName(const ::testing::TestParamInfo<ListCase>& info) {
    std::string level = info.param.level;
    // Test names allow no dot, so the extension goes: 540x960_Level_garden_20.
    level = level.substr(0, level.find('.'));
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + level;
}

std::vector<ListCase> Cases() {
    std::vector<ListCase> out;
    // 14 words; 12 long ones (ACCORDION, XYLOPHONE); 14 with the longest word (HELICOPTER).
    for (const char* level : {"Level_garden_20.json", "Level_music_19.json", "Level_travel_18.json"})
        for (auto [w, h] :
             {std::pair{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2400}, {1280, 720}, {1920, 1080}})
            out.push_back({w, h, level});
    return out;
}

INSTANTIATE_TEST_SUITE_P(LongestLists, WordlistLayoutTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace gf
