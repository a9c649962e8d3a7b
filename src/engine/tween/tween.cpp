/*
 * Keeps one position in seconds, counted across all loops, and turns changes of it into rendering
 * and callbacks. Frame advances, jumps, completion and a parent sequence all go through Move,
 * which lets the derived class capture its start values on the first move, renders, then fires the
 * update, rewind and completion callbacks in order. Since a callback may kill the tween, Move
 * tests the killed flag again after rendering and between callbacks. Killing is final: no setter
 * or control call brings the tween back.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {
namespace {
// Fixed steps add up to a hair under the end (60 x 1/60 in float); treat that as the end.
constexpr double kEndSnap = 1e-6;
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (!_killed) _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_killed) return *this;
    _delay = seconds < 0 ? 0 : seconds;
    _delayLeft = _delay;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (!_killed) _timeScale = scale < 0 ? 0 : scale;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (!_killed) _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (!_killed) _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (!_killed) _ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTarget(const Lifetime& target) {
    if (_killed) return *this;
    _hasTarget = true;
    // The token is held weakly, and its expiry is what TargetAlive reports. The raw
    // _targetLifetime pointer may dangle after that, so Invoke checks TargetAlive before using it.
    _target = target.LifeToken();
    _targetKey = &target;
    _targetLifetime = &target;
    auto* component = dynamic_cast<const Component*>(&target);
    _ownerKey = component ? static_cast<const void*>(&component->GetObject()) : _targetKey;
    return *this;
}

#define GF_TWEEN_CALLBACK_SETTER(Name, field) \
    Tween& Tween::Name(Callback fn) {         \
        if (!_killed) field = std::move(fn);  \
        return *this;                         \
    }
GF_TWEEN_CALLBACK_SETTER(OnStart, _onStart)
GF_TWEEN_CALLBACK_SETTER(OnUpdate, _onUpdate)
GF_TWEEN_CALLBACK_SETTER(OnStepComplete, _onStepComplete)
GF_TWEEN_CALLBACK_SETTER(OnRewind, _onRewind)
GF_TWEEN_CALLBACK_SETTER(OnComplete, _onComplete)
GF_TWEEN_CALLBACK_SETTER(OnKill, _onKill)
#undef GF_TWEEN_CALLBACK_SETTER

void Tween::Play() {
    if (!_killed) _playing = true;
}

void Tween::Pause() {
    _playing = false;
}

void Tween::PlayForward() {
    if (_killed) return;
    _backwards = false;
    _playing = true;
}

void Tween::PlayBackwards() {
    if (_killed) return;
    _backwards = true;
    _playing = true;
}

void Tween::Restart() {
    if (_killed) return;
    // The started flag survives the reset, so playing again neither runs Startup to capture the
    // start anew nor fires OnStart again.
    ResetSilently();
    _delayLeft = _delay;
    _backwards = false;
    _playing = true;
}

void Tween::Complete() {
    if (_killed || std::isinf(Full())) return;
    Move(Full(), false);
}

void Tween::Goto(float elapsed, bool andPlay) {
    if (_killed) return;
    Move(elapsed, false);
    if (!_killed) _playing = andPlay;
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    auto keepAlive = weak_from_this().lock();
    // Completing comes first and runs the usual callbacks. With auto-kill on, Move has then
    // already killed a root tween, and going on would fire OnKill twice.
    if (complete && !_complete && !std::isinf(Full()) && TargetAlive()) {
        Move(Full(), false);
        if (_killed) return;  // auto-kill already ran
    }
    _killed = true;
    _playing = false;
    OnKilled(false);
    Invoke(_onKill, "OnKill");
    ClearCallbacks();
}

void Tween::Discard() {
    if (_killed) return;
    _killed = true;
    _playing = false;
    ClearCallbacks();
    OnKilled(true);
}

float Tween::FullDuration() const {
    return static_cast<float>(Full());
}

double Tween::Full() const {
    if (_loops < 0) return _parent ? _duration : std::numeric_limits<double>::infinity();
    return _duration * _loops;
}

int Tween::LoopIndex(double position) const {
    if (_duration <= 0) return 0;
    double full = Full();
    // The exact end belongs to the last loop: with duration 2 and 3 loops, position 6 gives index
    // 2 and loop time 2, so the end value shows, while position 4 gives index 2 and loop time 0.
    if (!std::isinf(full) && position >= full) return (_loops < 0 ? 1 : _loops) - 1;
    return static_cast<int>(std::floor(position / _duration));
}

double Tween::LoopTime(double position) const {
    if (_duration <= 0) return 0;
    double t = position - LoopIndex(position) * _duration;
    return t < 0 ? 0 : (t > _duration ? _duration : t);
}

void Tween::Advance(double delta) {
    if (_killed) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    if (!_playing) return;
    if (_delayLeft > 0) {
        if (delta < _delayLeft) {
            _delayLeft -= delta;
            return;
        }
        // The rest of the frame is played at once: with 0.1 s of delay left, a delta of 0.25 moves
        // the tween by 0.15 times its time scale.
        delta -= _delayLeft;
        _delayLeft = 0;
    }
    delta *= _timeScale;
    if (_backwards) {
        if (_position <= 0) {
            _playing = false;
            return;
        }
        Move(_position - delta, false);
    } else {
        if (_complete) {
            _playing = false;
            return;
        }
        Move(_position + delta, false);
    }
}

void Tween::SetFromParent(double elapsed) {
    Move(elapsed, true);
}

void Tween::ResetSilently() {
    if (_killed || !_started) return;
    _position = 0;
    _complete = false;
    if (TargetAlive()) OnReset();
}

void Tween::AttachToParent(Sequence* parent) {
    _parent = parent;
    _playing = false;
}

void Tween::Move(double target, bool fromParent) {
    if (_killed) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    // A callback may release the last outside reference; this one keeps the object valid until
    // Move returns. lock() gives null instead of throwing when no shared_ptr owns the tween.
    auto keepAlive = weak_from_this().lock();
    double full = Full();
    if (target < 0) target = 0;
    if (target >= full - kEndSnap) target = full;
    bool forwards = target >= _position;
    if (!_started) {
        if (!forwards) return;
        _started = true;
        Startup();
        if (_killed) return;
        Invoke(_onStart, "OnStart");
        if (_killed) return;
    }
    double previous = _position;
    _position = target;
    int previousLoop = LoopIndex(previous);
    int loop = LoopIndex(target);
    if (forwards && loop > previousLoop) {
        // Finish the loop, report it, restart silently and play into the new one.
        Render(LoopTime(previous), _duration, false, true);
        // With duration 1, a move from 0.5 to 2.5 reports two finished loops, though the middle
        // one is not rendered. The end of the last loop is reported further down, because
        // LoopIndex stays on that loop.
        for (int i = previousLoop; i < loop && !_killed; ++i) Invoke(_onStepComplete, "OnStepComplete");
        if (_killed) return;
        OnLoopRestart();
        if (_killed) return;
        Render(0, LoopTime(target), false, true);
    } else {
        Render(LoopTime(previous), LoopTime(target), previousLoop != loop, forwards);
    }
    if (_killed) return;
    Invoke(_onUpdate, "OnUpdate");
    if (_killed) return;
    // Testing _complete keeps a repeated move to the end from firing completion twice; moving off
    // the end clears the flag, so reaching it again counts anew.
    bool reachedEnd = forwards && target >= full && !_complete;
    if (target < full) _complete = false;
    if (!forwards && target <= 0 && previous > 0) {
        if (!fromParent) _playing = false;
        Invoke(_onRewind, "OnRewind");
        if (_killed) return;
    }
    if (reachedEnd) {
        _complete = true;
        if (!fromParent) _playing = false;
        Invoke(_onStepComplete, "OnStepComplete");
        if (_killed) return;
        Invoke(_onComplete, "OnComplete");
        // A nested tween has to outlive its completion: Sequence::Sweep skips inactive tweens, and
        // a later loop or backwards play still needs this one.
        if (!_killed && _autoKill && !fromParent && !_parent) Kill();
    }
}

void Tween::Invoke(const Callback& fn, const char* what) {
    if (!fn) return;
    Callback call = fn;  // the callback may replace itself
    try {
        call();
    } catch (...) {
        std::string target = !_hasTarget     ? std::string()
                             : TargetAlive() ? _targetLifetime->DebugName()
                                             : std::string("a destroyed target");
        LogError(Format("Tween {0} of {1} failed: {2}", what, target,
                        DescribeException(std::current_exception())));
    }
}

void Tween::ClearCallbacks() {
    // Frees whatever the callbacks captured, which also breaks the cycle when one of them holds
    // this tween.
    _onStart = {};
    _onUpdate = {};
    _onStepComplete = {};
    _onRewind = {};
    _onComplete = {};
    _onKill = {};
}

}  // namespace gf
