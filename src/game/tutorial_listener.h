#pragma once

namespace gf {

// Receives the onboarding tutorial's begin and end (analytics registers one).
class ITutorialListener {
public:
    virtual ~ITutorialListener() = default;
    virtual void TutorialBegin() = 0;
    virtual void TutorialComplete() = 0;
};

// What the tutorial offers its listeners; lets folders below the tutorial register with it.
class ITutorialListenerRegistry {
public:
    virtual ~ITutorialListenerRegistry() = default;
    virtual void AddListener(ITutorialListener* listener) = 0;
    virtual void RemoveListener(ITutorialListener* listener) = 0;
};

}  // namespace gf
