/*
 * Builds the description that animators play, and evaluates keyed tracks. Layers, states and
 * parameters are referred to by their position, and Animator sizes its own arrays by those
 * positions, so the shape should be complete before an animator is built from it. States must be
 * added before the transitions or default that name them. The building calls throw on an unknown
 * layer or state, while the Find methods return -1.
 */
#include "engine/animator/animator_controller.h"

#include <algorithm>
#include <stdexcept>

#include "engine/animator/animator_hash.h"

namespace gf {

// Expects the keys in ascending time order; nothing here sorts them. Keys (0, 1) and (2, 5) give 2
// at time 0.5. Two keys at the same time make a jump, with the later one holding from that moment.
Vec3 AnimatorTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time < b.time) {
            float span = b.time - a.time;
            return span > 0 ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

AnimatorTrack AnimatorTrack::Alpha(std::string path, std::vector<std::pair<float, float>> keys) {
    AnimatorTrack t{Property::CanvasGroupAlpha, std::move(path), {}};
    // Alpha travels in x, the component Animator::Apply reads for it.
    for (auto& [time, v] : keys) t.keys.push_back({time, {v, 0, 0}});
    return t;
}

AnimatorTrack AnimatorTrack::Scale(std::string path, std::vector<std::pair<float, Vec3>> keys) {
    AnimatorTrack t{Property::LocalScale, std::move(path), {}};
    for (auto& [time, v] : keys) t.keys.push_back({time, v});
    return t;
}

AnimatorTrack AnimatorTrack::AnchoredPosition(std::string path, std::vector<std::pair<float, Vec2>> keys) {
    AnimatorTrack t{Property::AnchoredPosition, std::move(path), {}};
    for (auto& [time, v] : keys) t.keys.push_back({time, Vec3(v)});
    return t;
}

int AnimatorController::AddLayer(std::string name) {
    _layers.push_back(Layer{std::move(name), {}, {}, 0});
    return static_cast<int>(_layers.size()) - 1;
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    // The hash must be taken before the name is moved into the entry.
    std::uint32_t h = AnimatorHash(name);
    _parameters.push_back({std::move(name), h, false, defaultValue});
}

void AnimatorController::AddTrigger(std::string name) {
    std::uint32_t h = AnimatorHash(name);
    // The default is false, so an animator's reset also drops triggers still waiting.
    _parameters.push_back({std::move(name), h, true, false});
}

AnimatorController::Layer& AnimatorController::LayerAt(int layer) {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        throw std::out_of_range("no animator layer " + std::to_string(layer));
    return _layers[layer];
}

AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop, int layer) {
    Layer& l = LayerAt(layer);
    AnimatorState s;
    // The full path is layer and state joined by a dot, such as "Base Layer.Idle". Both hashes and
    // the path are made while `name` still holds its text, before the move below.
    s.fullPath = l.name + "." + name;
    s.fullPathHash = AnimatorHash(s.fullPath);
    s.shortNameHash = AnimatorHash(name);
    s.name = std::move(name);
    s.length = length < 0 ? 0 : length;
    s.loop = loop;
    l.states.push_back(std::move(s));
    return l.states.back();
}

void AnimatorController::SetDefaultState(std::string_view name, int layer) {
    // Looked up first: a bad name or layer throws and leaves the old default in place.
    int index = RequireState(name, layer);
    LayerAt(layer).defaultState = index;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to, int layer) {
    AnimatorTransition t;
    // Both lookups come before the push, so an unknown state throws without leaving a half-made
    // transition in the layer.
    t.from = RequireState(from, layer);
    t.to = RequireState(to, layer);
    LayerAt(layer).transitions.push_back(std::move(t));
    return LayerAt(layer).transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to, int layer) {
    AnimatorTransition t;
    // -1 is the mark Animator::TryTransition looks for in its first pass.
    t.from = -1;
    t.to = RequireState(to, layer);
    LayerAt(layer).transitions.push_back(std::move(t));
    return LayerAt(layer).transitions.back();
}

// The hash rules out most entries cheaply; comparing the name settles collisions. With duplicate
// names the first one added is found.
int AnimatorController::FindParameter(std::string_view name) const {
    std::uint32_t h = AnimatorHash(name);
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == h && _parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Names are not checked for uniqueness when added, so here too the earliest match wins.
int AnimatorController::FindState(std::string_view name, int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const Layer& l = _layers[layer];
    for (std::size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name || l.states[i].fullPath == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::RequireState(std::string_view name, int layer) const {
    int index = FindState(name, layer);
    if (index < 0) throw std::invalid_argument("no animator state " + std::string(name));
    return index;
}

}  // namespace gf
