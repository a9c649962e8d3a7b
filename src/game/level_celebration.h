#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class CanvasGroup;
class Image;
class RectTransform;
class Text;

// What the player sees the moment a level's last word is found: a burst of the level's bar
// colours from the middle of the board and a headline ("Level 12 complete!") that stays over the
// board's outro until the level-complete card takes the screen.
class LevelCelebration : public Component {
public:
    struct Refs {
        RectTransform* burst = nullptr;  // the pieces fly from its centre, in its layer
        CanvasGroup* headline = nullptr;
        Image* headlinePill = nullptr;
        Text* headlineText = nullptr;
        std::vector<std::string> pieceSprites;  // drawn in turn
    };

    static constexpr int kPieces = 36;
    static constexpr float kBurstSeconds = 1.0f;
    static constexpr float kHeadlineInSeconds = 0.18f;
    static constexpr float kHeadlineOutSeconds = 0.25f;

    explicit LevelCelebration(Refs refs) : _refs(std::move(refs)) {}

    static std::string HeadlineText(int levelNumber);

    // Bursts in `colors` (the level's bar colours) and shows the headline on a pill of the
    // collection's colour.
    void Play(int levelNumber, Color collection, const std::vector<Color>& colors);
    // Fades the headline out; the burst's pieces finish on their own.
    void Hide();
    bool Showing() const { return _showing; }

private:
    void Burst(const std::vector<Color>& colors);

    Refs _refs;
    bool _showing = false;
    std::uint32_t _seed = 0;
    TweenHandle _headlineTween;
};

}  // namespace gf
