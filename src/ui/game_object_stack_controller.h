#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"

namespace gf {

class Object;
class IScreenViewListener;
class TutorialBlur;

// The stack of screens and dialogs of the main scene. The top modal screen has the input focus; every
// screen that gains the focus is reported to the screen-view listeners by its object's name.
//
// A screen may carry a Canvas (its sorting order is its depth in the stack), a CanvasGroup
// (interactable and blocking pointers only with the focus) and a GraphicRaycaster (enabled only with
// the focus). Only the screen object's first CanvasGroup follows the focus: a further group on it
// is the screen's own (the play screen's controls lock) and the stack leaves it alone. Likewise only
// a blur on the screen or one of its direct children is put away while the screen is covered.
class GameObjectStackController : public Component {
public:
    struct PushInititializer {
        Object* instance = nullptr;
        bool modal = false;
    };
    struct Refs {
        std::vector<PushInititializer> pushInitializers;  // pushed at scene start, bottom first
        std::vector<Object*> disableInitiializers;        // hidden at scene start
    };
    // Builds a screen under `parent` and returns it.
    using ScreenTemplate = std::function<Object*(Object& parent)>;

    GameObjectStackController() = default;
    explicit GameObjectStackController(Refs refs) : _refs(std::move(refs)) {}

    // Listeners are called in registration order; duplicates are allowed and removal takes the first.
    void AddListener(IScreenViewListener* listener);
    void RemoveListener(IScreenViewListener* listener);

    // Pushes a screen that belongs to the scene; popping it hides it.
    Object* Push(Object& screen, bool modal);
    // Builds a screen from `screenTemplate` under this controller; popping it destroys it.
    Object* Push(const ScreenTemplate& screenTemplate, bool modal);
    // Removes the top screen. Every pop follows its own push; an empty stack logs an error.
    void Pop();
    // Removes `screen` (its topmost entry) wherever it is, as a dialog that closes takes away its own
    // screen: two dialogs that close in the other order than they opened (a tutorial dialog closing
    // while the booster it asked for is showing its own screen) each take their own. A screen not on
    // the stack logs an error and nothing else is removed.
    void Pop(Object& screen);
    void SetFocus(Object& instance, bool focus);

    std::size_t Count() const { return _stack.size(); }
    Object* Top() const { return _stack.empty() ? nullptr : _stack.back(); }
    Object* FocusedScreen() const { return _modalStack.empty() ? nullptr : _modalStack.back(); }
    // The back key: the focused top screen's BackAction runs; true when there was one.
    bool OnBack();

protected:
    void Start() override;

private:
    enum class PopAction { Hide, Destroy };
    Object* PushScreen(Object& screen, bool modal, PopAction popAction);
    // Hides or destroys a screen taken off the stack.
    void PutAway(Object& screen, PopAction action);

    Refs _refs;
    std::vector<Object*> _stack;
    std::vector<PopAction> _stackPopped;
    // Per screen: the blur of that screen that a push over it hid, shown again when it is on top.
    std::vector<Ref<TutorialBlur>> _coveredBlurs;
    std::vector<Object*> _modalStack;
    ListenerList<IScreenViewListener> _screenViewListeners;
    Connection _back;
};

}  // namespace gf
