#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace gf {

// What the game asks of the subsystems above it during a level's life. Each method has a
// do-nothing default that lets the level go on as if that subsystem were absent, so a seam that is
// not bound never stalls play. The main scene binds them in scenes/main_scene_wiring.cpp.

// The tutorial's part in the level flow.
class ITutorialLevelFlow {
public:
    virtual ~ITutorialLevelFlow() = default;
    // True when the tutorial has steps for the level; a tutorial level keeps all its words.
    virtual bool IsTutorialLevel(int /*levelIndex*/) const { return false; }
    // The level has just been built (before its intro ends).
    virtual void Initialize0(int /*levelIndex*/) {}
    // The level's intro has finished.
    virtual void Initialize1() {}
    // The level has ended.
    virtual void Terminate() {}
    // The collection colour of the level that is loading.
    virtual void SetColor(Color /*color*/) {}
};

// The level-complete dialog. Show calls `completed` when the player leaves it; the default has no
// dialog and goes on at once.
class IPostGameDialog {
public:
    virtual ~IPostGameDialog() = default;
    virtual void Show(std::function<void()> completed) {
        if (completed) completed();
    }
};

// The notification-permission prompt between levels.
class INotificationPrompt {
public:
    virtual ~INotificationPrompt() = default;
    // True while the permission is worth asking for.
    virtual bool ShouldPromptForPermission() const { return false; }
    // Shows the dialog; `hidden` runs once it has closed. The default shows nothing and goes on.
    virtual void Show(std::function<void()> hidden) {
        if (hidden) hidden();
    }
};

// Where the game reports its own screen view.
class IScreenViewReporter {
public:
    virtual ~IScreenViewReporter() = default;
    virtual void ScreenView(const std::string& /*screenName*/) {}
};

// The in-app update bar: the game hands it the update service's progress and end.
class IInAppUpdateView {
public:
    virtual ~IInAppUpdateView() = default;
    virtual void UpdateProgress(int /*progress*/) {}
    virtual void UpdateEnd(bool /*downloaded*/) {}
};

}  // namespace gf
