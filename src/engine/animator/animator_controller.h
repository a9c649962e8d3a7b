#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/animator_state_behaviour.h"
#include "engine/core/math.h"

namespace gf {

// A property a state animates, keyed over the state's time (linear between keys, held after the last).
// `path` names the animated object relative to the animator's ("" = the animator's own object,
// "Panel/Title" = a descendant, as Object::Find reads it).
struct AnimatorTrack {
    enum class Property { CanvasGroupAlpha, LocalScale, AnchoredPosition };
    struct Key {
        float time;
        Vec3 value;  // alpha in x; anchored position in x, y
    };
    Property property = Property::LocalScale;
    std::string path;
    std::vector<Key> keys;

    Vec3 Evaluate(float time) const;

    static AnimatorTrack Alpha(std::string path, std::vector<std::pair<float, float>> keys);
    static AnimatorTrack Scale(std::string path, std::vector<std::pair<float, Vec3>> keys);
    static AnimatorTrack AnchoredPosition(std::string path, std::vector<std::pair<float, Vec2>> keys);
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // the bool must equal this; a trigger must be set (value true)
};

// A change from one state (or from any state) to another.
struct AnimatorTransition {
    int from = -1;  // state index, -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state at which the transition may start
    float duration = 0;  // seconds of cross-fade
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(std::string parameter, bool value = true) {
        conditions.push_back({std::move(parameter), value});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds < 0 ? 0 : seconds;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::string fullPath;
    std::uint32_t fullPathHash = 0;
    std::uint32_t shortNameHash = 0;
    float length = 0;
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorTrack> tracks;
    std::vector<std::function<std::unique_ptr<AnimatorStateBehaviour>()>> behaviours;

    AnimatorState& AddTrack(AnimatorTrack track) {
        tracks.push_back(std::move(track));
        return *this;
    }
    // Every animator playing this state gets its own T, built with `args`.
    template <class T, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back([=] { return std::make_unique<T>(args...); });
        return *this;
    }
};

// The shape of an animator: parameters and, per layer, states and transitions. Built in code once and
// shared by every animator that plays it. The first state added to a layer is its default state.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        std::uint32_t hash;
        bool isTrigger;
        bool defaultValue;
    };
    struct Layer {
        std::string name;
        std::deque<AnimatorState> states;  // deque: references stay valid as states are added
        std::deque<AnimatorTransition> transitions;
        int defaultState = 0;
    };

    AnimatorController() { AddLayer("Base Layer"); }

    int AddLayer(std::string name);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    AnimatorState& AddState(std::string name, float length, bool loop = false, int layer = 0);
    void SetDefaultState(std::string_view name, int layer = 0);
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to, int layer = 0);
    AnimatorTransition& AddAnyStateTransition(std::string_view to, int layer = 0);

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<Layer>& Layers() const { return _layers; }
    int FindParameter(std::string_view name) const;
    // Index of a state by short name or full path; -1 when there is none.
    int FindState(std::string_view name, int layer = 0) const;

private:
    Layer& LayerAt(int layer);
    int RequireState(std::string_view name, int layer) const;

    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
};

}  // namespace gf
