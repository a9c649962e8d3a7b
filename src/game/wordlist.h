#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class Board;
class Highlight;
class Image;
class Object;
class Text;
class RectTransform;
class WordlistTitle;
class WordMap;
struct ConfigurationData;
struct Word;

// The panel above the board that lists the level's words as one block of text, with the level's
// title in a coloured pill above it. Word k's characters are FirstCharacterIndex .. + length - 1 of
// the text, so the panel can recolour, fade, locate, mark and punch single words.
class Wordlist : public Component {
public:
    // Builds a highlight bar under `parent` (the board's bar template).
    using HighlightTemplate = std::function<Highlight*(Object& parent)>;

    struct Refs {
        const ConfigurationData* configurationData = nullptr;
        Board* board = nullptr;  // its Resized event keeps the panel's edges on the board's
        WordlistTitle* title = nullptr;
        Text* text = nullptr;
        // The card behind the words: hidden while the list is empty, between a level's end and the
        // next level (in a wide window the outro's slide leaves it at the screen's edge).
        Image* card = nullptr;
        HighlightTemplate highlight;
    };

    explicit Wordlist(Refs refs) : _refs(std::move(refs)) {}

    // Shows `title` in the pill of `color` and the words of `words` in map order. Each word's
    // FirstCharacterIndex must match GenerateText's layout (the running sum of length + 1).
    void Initialize(const std::string& title, Color color, const WordMap& words);
    void Initialize(const std::string& title, Color color, const std::vector<const Word*>& words);
    // The words' texts joined by single spaces.
    static std::string GenerateText(const WordMap& words);
    static std::string GenerateText(const std::vector<const Word*>& words);
    void Terminate();
    void OnBoardResize(const RectTransform& rectTransform);

    float FontSize() const;
    Text& GetText() const { return *_refs.text; }

    // Authored in units of 1: the game's intro and outro sequences scale them to seconds.
    TweenHandle GetIntroAnimation();
    TweenHandle GetOutroAnimation();

    void SetWordAlpha(const Word& word, float alpha);
    void SetWordColor(const Word& word, Color color);
    // World position of the centre of character `index` of the text.
    Vec3 GetCharacterWorldPosition(int index);

    // Draws a bar behind the word (drawn first, so under the text) and returns it.
    Highlight* HighlightWord(const Word& word, Color color);
    // Swells the word's letters out from its middle and back; returns the playing sequence. The
    // loose letters are kept (hidden) for the next punch rather than destroyed and made again.
    TweenHandle PunchWord(const Word& word);

    TweenHandle GetScaleAnimation(Text& text, int index, int count);
    static float OffsetFromMiddle(int index, int count);
    // Fails (throws std::invalid_argument "{0} is even") for an even count.
    static int GetMiddleIndex(int count);
    static bool IsEven(int value) { return value % 2 == 0; }
    // A loose copy of one character, placed at `worldPosition`, styled like the list's text.
    Text* GenerateCharacter(Vec3 worldPosition, std::string_view character);

    // Number of characters (code points) of a word's text.
    static int CharacterLength(const Word& word);

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    // A loose letter of the punch; `animation` is its part of the punch while it shows.
    struct PunchLetter {
        Ref<Text> text;
        TweenHandle animation;
        bool inUse = false;
    };

    void SetRangeAlpha(int first, int count, float alpha);
    void StyleCharacter(Text& text, Vec3 worldPosition, std::string_view character);
    Text* TakePunchLetter(Vec3 worldPosition, std::string_view character, std::size_t& slot);
    void HideFinishedPunchLetters();
    int LongestWordLength() const;

    Refs _refs;
    Connection _boardResized;
    std::vector<PunchLetter> _punchLetters;
    int _punchLettersInUse = 0;
};

}  // namespace gf
