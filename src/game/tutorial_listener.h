#pragma once

namespace gf {

// Receives the onboarding tutorial's begin and end (analytics registers one).
class ITutorialListener {
public:
    virtual ~ITutorialListener() = default;
    virtual void TutorialBegin() = 0;
    virtual void TutorialComplete() = 0;
};

}  // namespace gf
