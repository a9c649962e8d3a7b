#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gf {

class Button;
class Image;
class Object;
class Scene;
class Text;

// What the local service advertises: one of the game's own attractions, in the game's colours.
struct AdPromotion {
    std::string title = "Glyphfield";
    std::string body = "Thousands of hidden words are waiting for you.";
    std::string picture;  // a packaged picture; empty draws the colour alone
    Color color{0.259f, 0.647f, 0.961f, 1.0f};
};

// The full-screen card of a local rewarded advertisement. It counts down in real (unscaled) time,
// since the game beneath it is paused, and reports the reward once the countdown ends; the skip
// control shows after a few seconds and the close control once the reward is earned.
class LocalAdCard : public Component {
public:
    struct Refs {
        Text* countdownText = nullptr;
        Image* progressFill = nullptr;
        Object* skipControl = nullptr;
        Object* closeControl = nullptr;
        Button* skipButton = nullptr;
        Button* closeButton = nullptr;
        float progressWidth = 0;
    };

    LocalAdCard(Refs refs, double duration, double skipAfter);

    // Runs once, when the countdown reaches its end.
    std::function<void()> rewardEarned;
    // Runs once, when the player leaves through skip or close; true after the reward was earned.
    std::function<void(bool rewarded)> closed;

    double Remaining() const { return _remaining; }
    bool Rewarded() const { return _rewarded; }
    // The player's way out: close after the reward, skip before it.
    void Close();

    static std::string CountdownText(double remaining);

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void Refresh();

    Refs _refs;
    double _duration;
    double _skipAfter;
    double _elapsed = 0;
    double _remaining;
    bool _rewarded = false;
    bool _closed = false;
};

// Builds the card on a canvas of its own above every screen in `scene` (the persistent scene, so a
// scene change cannot take it away mid-advertisement). Destroy the returned card's object to remove it.
LocalAdCard* BuildLocalAdCard(Scene& scene, const AdPromotion& promotion, double duration, double skipAfter);

}  // namespace gf
