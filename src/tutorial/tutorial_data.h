#pragma once

#include <vector>

#include "tutorial/tutorial_step_data.h"

namespace gf {

// One tutorial: its steps in the order they are played.
struct TutorialData {
    std::vector<TutorialStepData> _steps;

    const std::vector<TutorialStepData>& Steps() const { return _steps; }
};

}  // namespace gf
