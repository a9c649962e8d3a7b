/*
 * Shows the level's words as one text block and animates single words by their character ranges.
 * Initialize writes the block; after that colouring, fading, locating, highlighting and punching
 * all go from a word's FirstCharacterIndex and CharacterLength, so both must agree with the layout
 * GenerateText produces. PunchWord makes the word's own characters transparent and moves loose
 * copies taken from a pool, and Update puts those copies back once their animations end. From
 * Start to OnDestroy the panel also follows the board's horizontal edges through its Resized
 * event.
 */
#include "game/wordlist.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "board/board.h"
#include "board/highlight.h"
#include "content/bar_palette.h"
#include "content/configuration_data.h"
#include "content/word.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/format.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/word_map.h"
#include "game/wordlist_title.h"
#include "ui/theme.h"

namespace gf {

namespace {

constexpr float kOutroDistance = 1500.0f;
// The bar reaches this far past the word's glyph boxes.
constexpr float kHighlightPaddingX = 32.0f;
constexpr float kHighlightPaddingY = 24.0f;

// Byte length of the UTF-8 character that starts at `i` of `text` (a stray byte counts as one).
std::size_t CharacterBytes(std::string_view text, std::size_t i) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up and would then pass
    // the one-byte test.
    auto lead = static_cast<unsigned char>(text[i]);
    // The leading bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes. Continuation
    // bytes (0x80 to 0xBF) match no pattern and count as one.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    // A character cut off at the end of the text must not reach past it. For a valid `i` the
    // result is at least 1, so loops stepping by it always advance.
    return std::min(length, text.size() - i);
}

// Tries the entry at position `index` first, then scans, since the list may lack entries for some
// characters and the later ones then sit at lower positions. The result points into the text's own
// list, so use it before the text changes.
const CharacterInfo* FindCharacter(Text& text, int index) {
    const auto& characters = text.Characters();
    if (index >= 0 && index < static_cast<int>(characters.size()) && characters[index].index == index)
        return &characters[index];
    for (const CharacterInfo& info : characters)
        if (info.index == index) return &info;
    return nullptr;
}

}  // namespace

void Wordlist::Start() {
    // Keeps the panel out of sight until GetIntroAnimation scales it up.
    Rect().SetLocalScale(0.0f);
    if (_refs.board) {
        _boardResized =
            _refs.board->Resized.Add(*this, [this](const RectTransform& rect) { OnBoardResize(rect); });
        // A board laid out before this start has already raised its Resized.
        if (_refs.board->HasCells()) OnBoardResize(_refs.board->Rect());
    }
}

void Wordlist::OnDestroy() {
    // The handler captures `this`, so the connection must not outlast the list.
    _boardResized.Disconnect();
}

void Wordlist::Initialize(const std::string& title, Color color, const WordMap& words) {
    Initialize(title, color, words.ConstWords());
}

void Wordlist::Initialize(const std::string& title, Color color, const std::vector<const Word*>& words) {
    if (_refs.title) {
        _refs.title->SetText(title);
        _refs.title->SetColor(color);
    }
    if (_refs.text) _refs.text->SetText(GenerateText(words));
    // Brings back the card that Terminate hid at the end of the previous level.
    if (_refs.card) _refs.card->SetEnabled(true);
}

std::string Wordlist::GenerateText(const WordMap& words) {
    return GenerateText(words.ConstWords());
}

// Null entries add neither text nor a space, so they take up no index. An empty word still does:
// "cat", "" and "dog" start at 0, 4 and 5.
std::string Wordlist::GenerateText(const std::vector<const Word*>& words) {
    std::string text;
    bool first = true;
    for (const Word* word : words) {
        if (!word) continue;
        // One space after every word but the last, even an empty one, so that each word starts at
        // its FirstCharacterIndex.
        if (!first) text += ' ';
        first = false;
        text += word->Value.value;
    }
    return text;
}

// Clears the words and the card but leaves the title and the pooled punch letters as they are.
void Wordlist::Terminate() {
    if (_refs.text) _refs.text->SetText("");
    if (_refs.card) _refs.card->SetEnabled(false);
}

// Takes over just the x offsets; the panel's own y offsets are written back unchanged, so a board
// resize does not alter them.
void Wordlist::OnBoardResize(const RectTransform& rectTransform) {
    RectTransform& own = Rect();
    own.SetOffsetMin({rectTransform.OffsetMin().x, own.OffsetMin().y});
    own.SetOffsetMax({rectTransform.OffsetMax().x, own.OffsetMax().y});
}

// The size the words are drawn at, which differs from the set size when the text fits itself.
float Wordlist::FontSize() const {
    return _refs.text ? _refs.text->ComputedFontSize() : 0.0f;
}

TweenHandle Wordlist::GetIntroAnimation() {
    RectTransform& rect = Rect();
    // The outro leaves the panel at x = 1500, so it has to be brought back before it grows in.
    // This happens as soon as the animation is requested, not when it first plays.
    rect.SetLocalPosition({0, rect.LocalPosition().y, 0});
    rect.SetLocalScale(0.0f);
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Insert(0, Tweens::Scale(rect, 1.0f, 1.0f));
    if (_refs.title) sequence->Insert(0, _refs.title->GetIntroAnimation());
    return sequence;
}

TweenHandle Wordlist::GetOutroAnimation() {
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    // The distance is the x position to end at, not a step from the current one.
    sequence->Insert(0, Tweens::MoveLocalX(Rect(), kOutroDistance, 1.0f));
    if (_refs.title) sequence->Insert(0, _refs.title->GetOutroAnimation());
    return sequence;
}

// Counts code points rather than bytes, as the text's character indices do: "héros" takes 6 bytes
// but gives 5.
int Wordlist::CharacterLength(const Word& word) {
    std::string_view text = word.Value.value;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharacterBytes(text, i)) ++count;
    return count;
}

void Wordlist::SetWordAlpha(const Word& word, float alpha) {
    SetRangeAlpha(word.FirstCharacterIndex, CharacterLength(word), alpha);
}

void Wordlist::SetRangeAlpha(int first, int count, float alpha) {
    if (!_refs.text) return;
    std::uint8_t a = ToByte(alpha);
    for (int i = first, end = first + count; i < end; ++i) {
        // Reads each colour back so that the letters keep their individual red, green and blue,
        // such as those set by SetWordColor.
        Color32 c = _refs.text->GetCharacterColor(i);
        c.a = a;
        _refs.text->SetCharacterColor(i, c);
    }
}

void Wordlist::SetWordColor(const Word& word, Color color) {
    if (!_refs.text) return;
    // Replaces the alpha as well, so giving a word an opaque colour during its punch would show
    // its letters under the loose copies.
    Color32 c = ToColor32(color);
    int first = word.FirstCharacterIndex;
    for (int i = first, end = first + CharacterLength(word); i < end; ++i)
        _refs.text->SetCharacterColor(i, c);
}

// Averages the glyph box's edges: x from 10 to 30 and y from -5 to 15 give the local point (20,
// 5). A character without a box falls back to the text's position, and a list without a text to
// its own.
Vec3 Wordlist::GetCharacterWorldPosition(int index) {
    if (!_refs.text) return Rect().WorldPosition();
    const CharacterInfo* info = FindCharacter(*_refs.text, index);
    if (!info) return _refs.text->Rect().WorldPosition();
    Vec3 local{(info->bottomLeft.x + info->bottomRight.x) * 0.5f,
               (info->bottomLeft.y + info->topLeft.y) * 0.5f, info->bottomLeft.z};
    return _refs.text->Rect().TransformPoint(local);
}

Highlight* Wordlist::HighlightWord(const Word& word, Color color) {
    if (!_refs.text || !_refs.highlight) return nullptr;
    // The extremes start inverted so that the first glyph box replaces them all. lowest() is
    // needed because min() of a float is its smallest positive normal value, not its most negative
    // one.
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    int first = word.FirstCharacterIndex;
    int found = 0;
    for (int i = first, end = first + CharacterLength(word); i < end; ++i) {
        const CharacterInfo* info = FindCharacter(*_refs.text, i);
        if (!info) continue;
        ++found;
        minX = std::min(minX, info->bottomLeft.x);
        minY = std::min(minY, info->bottomLeft.y);
        maxX = std::max(maxX, info->topRight.x);
        maxY = std::max(maxY, info->topRight.y);
    }
    // Without a single glyph box the extremes are still inverted and would give a meaningless bar.
    if (found == 0) return nullptr;

    Highlight* bar = _refs.highlight(GetObject());
    if (!bar) return nullptr;
    bar->Rect().SetLocalScale(1.0f);
    bar->GetObject().SetAsFirstSibling();
    // Done after the bar exists, so a failed template leaves the word's colour untouched.
    SetWordColor(word, bar_palette::LetterColorOn(color, Color::White(), kTheme.colors.text));

    float width = maxX - minX + kHighlightPaddingX;
    float height = maxY - minY + kHighlightPaddingY;
    // The 16 and 12 are half the paddings, so change them together. Glyph boxes spanning x 100 to
    // 200 and y 0 to 40 give a bar of 132 x 64 at (100 + 66 - 16, 0 + 16 - 12) = (150, 4), with x
    // in the middle of the word.
    Vec3 position{minX + 0.5f * width - 16.0f, minY + 0.25f * height - 12.0f, 0};
    bar->Initialize(position, width, height, color);
    return bar;
}

TweenHandle Wordlist::PunchWord(const Word& word) {
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    int count = CharacterLength(word);
    // Letters and room for the list's longest word from the first punch on, so that later punches
    // of longer words find everything made.
    int longest = std::max(count, LongestWordLength());
    sequence->Reserve(static_cast<std::size_t>(longest));
    while (static_cast<int>(_punchLetters.size()) < longest) {
        Text* spare = GenerateCharacter(Rect().WorldPosition(), " ");
        spare->GetObject().SetActive(false);
        _punchLetters.push_back({spare, {}, false});
    }
    std::string_view letters = word.Value.value;
    for (int i = 0; i < count; ++i) {
        // `letters` loses its first character on each pass, so the next one is always at byte 0.
        std::size_t bytes = CharacterBytes(letters, 0);
        // An index that holds until the next TakePunchLetter, which may erase entries and shift
        // the rest. The animation must be stored under it within this call, since Update treats a
        // letter in use without an active animation as finished.
        std::size_t slot = 0;
        Text* character = TakePunchLetter(GetCharacterWorldPosition(word.FirstCharacterIndex + i),
                                          letters.substr(0, bytes), slot);
        letters.remove_prefix(bytes);
        auto animation = GetScaleAnimation(*character, i, count);
        // Update hides the letter on the frame after its part ends (or the punch is killed), as
        // a destroyed one would vanish then.
        _punchLetters[slot].animation = animation;
        // All letters start at 0, so the word swells as a whole instead of letter by letter.
        sequence->Insert(0, animation);
    }
    // Hides the originals so that they do not show beneath the loose copies; the completion
    // handler makes them opaque again.
    SetWordAlpha(word, 0.0f);
    // The word itself may be gone by the end (a new level rebuilds the word map): keep its range.
    // The sequence's target is this list's object, so the list is alive whenever it completes.
    int first = word.FirstCharacterIndex;
    sequence->OnComplete([this, first, count] { SetRangeAlpha(first, count, 1.0f); });
    return sequence;
}

// Reuses the first free letter and creates one when none is left. _punchLettersInUse has to match
// the number of entries with inUse set, because Update skips the pool when it is zero.
Text* Wordlist::TakePunchLetter(Vec3 worldPosition, std::string_view character, std::size_t& slot) {
    for (std::size_t k = 0; k < _punchLetters.size(); ++k) {
        PunchLetter& letter = _punchLetters[k];
        Text* text = letter.text.Get();
        // A letter awaiting destruction can still be reached through its Ref, but would vanish in
        // the middle of the punch.
        if (letter.inUse || !text || text->GetObject().IsDestroyPending()) continue;
        letter.inUse = true;
        ++_punchLettersInUse;
        // Drawn above everything the list holds, in the word's order, as a new child would be.
        Object& object = text->GetObject();
        object.SetAsLastSibling();
        object.SetActive(true);
        StyleCharacter(*text, worldPosition, character);
        slot = k;
        return text;
    }
    // Slots whose letter someone else destroyed are dropped before the list grows.
    std::erase_if(_punchLetters, [](const PunchLetter& l) { return !l.inUse && !l.text.Get(); });
    Text* text = GenerateCharacter(worldPosition, character);
    _punchLetters.push_back({text, {}, true});
    ++_punchLettersInUse;
    slot = _punchLetters.size() - 1;
    return text;
}

// Measures runs between spaces: "cat horse" gives 3, then 5. Testing one byte is enough because no
// byte of a multi-byte UTF-8 character equals a space.
int Wordlist::LongestWordLength() const {
    if (!_refs.text) return 0;
    std::string_view text = _refs.text->GetText();
    int longest = 0, run = 0;
    for (std::size_t i = 0; i < text.size(); i += CharacterBytes(text, i)) {
        run = text[i] == ' ' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

void Wordlist::Update(float) {
    if (_punchLettersInUse > 0) HideFinishedPunchLetters();
}

void Wordlist::HideFinishedPunchLetters() {
    for (PunchLetter& letter : _punchLetters) {
        if (!letter.inUse) continue;
        // A letter whose object is gone is released too, so it cannot hold the in-use count above
        // zero.
        if (letter.animation.IsActive() && !letter.animation.IsComplete() && letter.text.Get()) continue;
        letter.inUse = false;
        --_punchLettersInUse;
        // Drops the finished handle so that the free slot starts its next punch without it.
        letter.animation.Reset();
        if (Text* text = letter.text.Get()) text->GetObject().SetActive(false);
    }
}

// Grows the letter for the first half and shrinks it for the second, while it drifts away from the
// word's middle and back so the swollen letters spread apart.
TweenHandle Wordlist::GetScaleAnimation(Text& text, int index, int count) {
    const auto& config = _refs.configurationData->wordlist;
    float s = config.wordFoundScaleSize;
    float half = config.wordFoundScaleDuration * 0.5f;
    float w = text.Rect().Size().x;
    // With s = 1.5 and a rect 40 wide, one step from the middle is 0.75 * 6 = 4.5. The first of
    // five letters is at offset -2 and so moves by -9, while a single letter stays in place.
    float d = s * 0.5f * (w * 0.15f) * OffsetFromMiddle(index, count);
    RectTransform& rect = text.Rect();
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(text.GetObject());
    sequence->Insert(0, Tweens::Scale(rect, s, half));
    sequence->Insert(0, Tweens::MoveLocalBy(rect, {d, 0, 0}, half));
    sequence->Insert(half, Tweens::Scale(rect, 1.0f, half));
    // Both moves are relative and cancel out, so the letter ends where it was placed.
    sequence->Insert(half, Tweens::MoveLocalBy(rect, {-d, 0, 0}, half));
    return sequence;
}

// Offsets are symmetric around zero: five letters give -2, -1, 0, 1, 2 and four give -1.5, -0.5,
// 0.5, 1.5. Even counts are handled separately because GetMiddleIndex throws for them.
float Wordlist::OffsetFromMiddle(int index, int count) {
    if (!IsEven(count)) return static_cast<float>(index - GetMiddleIndex(count));
    int h = count / 2;
    return static_cast<float>(index - h) + 0.5f;
}

int Wordlist::GetMiddleIndex(int count) {
    if (IsEven(count)) throw std::invalid_argument(Format("{0} is even", count));
    return count / 2;
}

Text* Wordlist::GenerateCharacter(Vec3 worldPosition, std::string_view character) {
    Object* object = GetObject().CreateChild("Character");
    auto* text = object->AddComponent<Text>();
    // These settings are the same for every loose letter, so they are made once here; what can
    // differ between punches is in StyleCharacter.
    text->SetWordWrapping(false);
    text->SetRichText(false);
    text->SetRaycastTarget(false);
    StyleCharacter(*text, worldPosition, character);
    return text;
}

// Runs on each reuse as well as on creation, because the list's font, size or colour may have
// changed since the letter was last shown.
void Wordlist::StyleCharacter(Text& text, Vec3 worldPosition, std::string_view character) {
    if (_refs.text) {
        text.SetColor(_refs.text->GetColor());
        text.SetAlignment(_refs.text->GetHorizontalAlignment(), _refs.text->GetVerticalAlignment());
        if (text.Font() != _refs.text->Font()) text.SetFont(_refs.text->Font());
        text.SetBold(_refs.text->Bold());
        text.SetFontSize(FontSize());
    }
    if (text.GetText() != character) text.SetText(std::string(character));
    Object& object = text.GetObject();
    object.Rect().SetWorldPosition(worldPosition);
    // A punch stopped halfway can leave a pooled letter enlarged.
    object.Rect().SetLocalScale(1.0f);
}

}  // namespace gf
