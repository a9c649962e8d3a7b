#pragma once

#include <functional>

#include "engine/core/component.h"
#include "game/game_seams.h"

namespace gf {

class Animator;
class Canvas;
class GameObjectStackController;
class Toggle;
struct ConfigurationData;

// The game's own question before the system's notification prompt: accept leads to the system
// prompt, decline closes (with "don't ask again" switched on, the game stops asking). The dimming
// background and the panel are animated by two animators; each step waits for the state the
// previous one leaves.
class NotificationsDialog : public Component, public INotificationPrompt {
public:
    static constexpr const char* kBlurShow = "Base Layer.Blur Show Animation";
    static constexpr const char* kBlurHide = "Base Layer.Blur Hide Animation";
    static constexpr const char* kDialogShow = "Base Layer.Dialog Show Animation";
    static constexpr const char* kDialogHide = "Base Layer.Dialog Hide Animation";

    struct Refs {
        Canvas* canvas = nullptr;  // its object goes on the screen stack
        GameObjectStackController* gameObjectStack = nullptr;
        Animator* blurAnimator = nullptr;
        Animator* dialogAnimator = nullptr;
        const ConfigurationData* configurationData = nullptr;
        Toggle* toggle = nullptr;  // on: do not ask again
    };

    explicit NotificationsDialog(Refs refs) : _refs(refs) {}

    void Show(std::function<void()> shown, std::function<void()> hidden);
    void Show() { Show(nullptr, nullptr); }
    void Hide();
    void OnYesButtonClicked();
    void OnNoButtonClicked();

    // The game's prompt between levels.
    bool ShouldPromptForPermission() const override;
    void Show(std::function<void()> hidden) override { Show(nullptr, std::move(hidden)); }

    const Refs& GetRefs() const { return _refs; }
    // From Show until Hide begins; automated play answers while it is open.
    bool IsOpen() const { return _open; }

private:
    Refs _refs;
    std::function<void()> _hidden;
    bool _open = false;
};

}  // namespace gf
