#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace gf {

class CanvasGroup;
class Scene;
class Text;
struct StoreStatus;

// A banner at the top of the screen that tells the player, once per kind of trouble, what the
// store could not do: that progress cannot be saved right now and why, or that the old saved game
// could not be used and where it is kept. It takes no input, so play goes on under it.
class StoreNotice : public Component {
public:
    struct Refs {
        CanvasGroup* group = nullptr;
        Text* text = nullptr;
    };
    explicit StoreNotice(Refs refs) : _refs(refs) {}

    // Builds the banner on a canvas of its own above everything else of `scene`.
    static StoreNotice* Build(Scene& scene);

    // What the player is told, or nothing to tell.
    static std::string SaveProblemText(const StoreStatus& status);
    static std::string UnusableStoreText(const StoreStatus& status);

    // The text on screen now; empty while nothing is shown.
    const std::string& Showing() const { return _showing; }

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void Tell(const std::string& text);

    Refs _refs;
    unsigned _seenRevision = 0;
    std::set<std::string> _told;
    std::vector<std::string> _queue;
    std::string _showing;
    float _shownFor = 0;
};

}  // namespace gf
