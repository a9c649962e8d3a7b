#include "ui/game_object_stack_controller.h"

#include <algorithm>

#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "ui/back_action.h"
#include "ui/screen_view_listener.h"
#include "ui/tutorial_blur.h"

namespace gf {

void GameObjectStackController::AddListener(IScreenViewListener* listener) {
    _screenViewListeners.Add(listener);
}

void GameObjectStackController::RemoveListener(IScreenViewListener* listener) {
    _screenViewListeners.Remove(listener);
}

bool GameObjectStackController::OnBack() {
    Object* top = Top();
    // A non-modal screen on top leaves the focus below it, and then the key is not handled here:
    // neither screen runs its action.
    if (!top || top != FocusedScreen()) return false;
    auto* action = top->GetComponentInChildren<BackAction>(true);
    if (!action) return false;
    action->Invoke();
    return true;
}

void GameObjectStackController::Start() {
    _back = ApplicationLifecycle::Of(GetEngine()).AddBackHandler(*this, [this] { return OnBack(); });
    // Runs before the pushes, so a screen in both lists ends up active.
    for (Object* screen : _refs.disableInitiializers) {
        if (!screen) continue;
        screen->SetActive(false);
        screen->SetAsFirstSibling();
    }
    for (const PushInititializer& entry : _refs.pushInitializers) {
        if (!entry.instance) continue;
        entry.instance->SetActive(true);
        entry.instance->SetAsLastSibling();
        Push(*entry.instance, entry.modal);
    }
}

namespace {

// A screen's own dimming layer sits on the screen or right under it. A blur deeper inside belongs
// to a part of the screen that drives it itself (the tutorial's blur inside the board stays on
// while the tutorial's own dialog is over the play screen).
TutorialBlur* OwnBlur(Object& screen) {
    if (auto* blur = screen.GetComponent<TutorialBlur>()) return blur;
    for (const auto& child : screen.Children())
        if (auto* blur = child->GetComponent<TutorialBlur>()) return blur;
    return nullptr;
}

}  // namespace

Object* GameObjectStackController::Push(Object& screen, bool modal) {
    return PushScreen(screen, modal, PopAction::Hide);
}

Object* GameObjectStackController::Push(const ScreenTemplate& screenTemplate, bool modal) {
    Object* screen = screenTemplate ? screenTemplate(GetObject()) : nullptr;
    if (!screen) {
        LogError("Push: the screen template built nothing");
        return nullptr;
    }
    return PushScreen(*screen, modal, PopAction::Destroy);
}

Object* GameObjectStackController::PushScreen(Object& screen, bool modal, PopAction popAction) {
    LogInfo("Push " + screen.Name());
    // Set before the screen joins _stack, so the first screen gets 0 and the third gets 2.
    if (auto* canvas = screen.GetComponent<Canvas>())
        canvas->SetSortingOrder(static_cast<int>(_stack.size()));
    screen.SetActive(true);
    screen.SetAsLastSibling();
    _stackPopped.push_back(popAction);
    if (!_stack.empty()) {
        // Only a blur that is showing is put away (not one already fading out); it comes back when
        // its screen is on top again.
        TutorialBlur* blur = OwnBlur(*_stack.back());
        if (blur && blur->IsShowing() && blur->GetObject().ActiveSelf()) {
            blur->Hide();
            // The new screen's slot is added further down, so back() is still the covered
            // screen's.
            _coveredBlurs.back() = blur;
        }
    }
    _stack.push_back(&screen);
    _coveredBlurs.emplace_back();
    if (modal) {
        // A modal takes the focus from the modal below, whereas a non-modal leaves it there: after
        // A modal and B non-modal, Top() is B and FocusedScreen() is A.
        if (!_modalStack.empty()) SetFocus(*_modalStack.back(), false);
        SetFocus(screen, true);
        _modalStack.push_back(&screen);
    } else {
        SetFocus(screen, false);
    }
    return &screen;
}

void GameObjectStackController::Pop() {
    if (_stack.empty()) {
        LogError("Pop on an empty screen stack");
        return;
    }
    if (!_modalStack.empty() && _stack.back() == _modalStack.back()) {
        SetFocus(*_modalStack.back(), false);
        _modalStack.pop_back();
        if (!_modalStack.empty()) SetFocus(*_modalStack.back(), true);
    }
    Object* top = _stack.back();
    PopAction action = _stackPopped.back();
    _stackPopped.pop_back();
    _stack.pop_back();
    PutAway(*top, action);
    _coveredBlurs.pop_back();
    if (!_stack.empty()) {
        Ref<TutorialBlur> covered = _coveredBlurs.back();
        _coveredBlurs.back().Reset();
        if (TutorialBlur* blur = covered.Get()) blur->Show({}, TutorialBlur::kDefaultShowDuration);
    }
}

void GameObjectStackController::Pop(Object& screen) {
    auto it = std::find(_stack.rbegin(), _stack.rend(), &screen);
    if (it == _stack.rend()) {
        LogError("Pop " + screen.Name() + ": it is not on the screen stack");
        return;
    }
    if (it == _stack.rbegin()) {
        Pop();
        return;
    }
    // A screen under others: the ones above stay as they are, the focus moves only if it had it.
    LogInfo("Pop " + screen.Name() + " from under the top");
    const auto index = static_cast<std::size_t>(std::distance(_stack.begin(), it.base()) - 1);
    if (auto modal = std::find(_modalStack.rbegin(), _modalStack.rend(), &screen); modal != _modalStack.rend()) {
        const bool focused = modal == _modalStack.rbegin();
        if (focused) SetFocus(screen, false);
        _modalStack.erase(std::next(modal).base());
        if (focused && !_modalStack.empty()) SetFocus(*_modalStack.back(), true);
    }
    const PopAction action = _stackPopped[index];
    _stack.erase(_stack.begin() + static_cast<std::ptrdiff_t>(index));
    _stackPopped.erase(_stackPopped.begin() + static_cast<std::ptrdiff_t>(index));
    // Its own blur, put away when the screen above covered it, goes with it; the screen under it is
    // still covered by the ones above.
    _coveredBlurs.erase(_coveredBlurs.begin() + static_cast<std::ptrdiff_t>(index));
    PutAway(screen, action);
}

void GameObjectStackController::PutAway(Object& screen, PopAction action) {
    if (action == PopAction::Hide)
        screen.SetActive(false);
    else
        screen.Destroy();
    screen.SetAsFirstSibling();
}

void GameObjectStackController::SetFocus(Object& instance, bool focus) {
    if (focus) {
        const std::string name = instance.Name();
        _screenViewListeners.ForEach([&name](IScreenViewListener& listener) { listener.ScreenView(name); });
    }
    if (auto* group = instance.GetComponent<CanvasGroup>()) {
        group->SetInteractable(focus);
        group->SetBlocksRaycasts(focus);
    }
    if (auto* raycaster = instance.GetComponent<GraphicRaycaster>()) raycaster->SetEnabled(focus);
}

}  // namespace gf
