#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/lifetime.h"
#include "engine/tween/ease.h"

namespace gf {

class Sequence;

// Something that plays over time: a value tween, a punch, a shake or a whole sequence.
//
// Timing: the tween waits its delay (seconds of its clock, not stretched by its own time scale),
// then plays its duration once per loop. Root tweens advance by the frame's delta x their time scale;
// a tween inside a sequence is driven by the sequence and its span there is duration x loops /
// time scale. Setters return the tween so calls chain; every call on a killed tween does nothing.
//
// Callbacks of one update run in this order: start, (values applied), update, rewind, then at the
// end step complete, complete, kill. A loop boundary crossed inside the update reports its step
// complete before the new loop is shown. A callback that throws is logged and playback goes on.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings ---
    Tween& SetEase(Ease ease);
    // Wait before playing. Set on a tween that has already played, it applies before it moves again
    // (so a finished tween can wait before it is played backwards).
    Tween& SetDelay(float seconds);
    // Speed of the tween's own clock: 2 plays twice as fast. Set it before inserting into a sequence.
    Tween& SetTimeScale(float scale);
    // -1 loops for ever, 0 counts as 1. Every loop restarts from the start value.
    Tween& SetLoops(int loops);
    // With auto-kill on (the default) a root tween is killed when it completes.
    Tween& SetAutoKill(bool autoKill);
    // Advance by unscaled frame time (keeps playing while the game's time scale is 0).
    Tween& SetIgnoreTimeScale(bool ignore);
    // Kills the tween when `target` is destroyed; factories set it from the animated object.
    Tween& SetTarget(const Lifetime& target);

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnRewind(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    // --- Control ---
    void Play();  // resumes in the current direction
    void Pause();
    void PlayForward();
    void PlayBackwards();  // needs auto-kill off when the tween has already completed
    void Restart();        // back to the start silently, delay included, then plays forwards
    void Complete();       // jumps to the end (fires complete); endless loops cannot complete
    void Goto(float elapsed, bool andPlay = false);  // elapsed of the whole tween, loops included
    void Kill(bool complete = false);
    // Kills without any callback; for shutting down, when the callbacks' objects may be gone.
    void Discard();

    // --- State ---
    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && _playing; }
    bool IsComplete() const { return _complete; }
    bool IsBackwards() const { return _backwards; }
    bool IsNested() const { return _parent != nullptr; }
    float Elapsed() const { return static_cast<float>(_position); }   // loops included, delay excluded
    float Duration() const { return static_cast<float>(_duration); }  // one loop
    float FullDuration() const;                                       // all loops (infinite when endless)
    float Delay() const { return _delay; }
    float TimeScale() const { return _timeScale; }
    int Loops() const { return _loops; }
    Ease GetEase() const { return _ease; }
    bool IgnoresTimeScale() const { return _ignoreTimeScale; }
    bool HasTarget() const { return _hasTarget; }
    bool TargetAlive() const { return !_hasTarget || !_target.expired(); }
    const void* TargetKey() const { return _targetKey; }
    // The object of a component target (the target itself when it is an object).
    const void* TargetOwnerKey() const { return _ownerKey; }

    // Called by the tween manager once per frame for root tweens.
    void Advance(double delta);
    // Called by a parent sequence: sets the tween's elapsed time (its own clock, loops included).
    void SetFromParent(double elapsed);
    // A parent sequence restarting a loop puts its items back to their start without callbacks.
    void ResetSilently();
    void AttachToParent(Sequence* parent);

protected:
    explicit Tween(double duration, Ease ease) : _duration(duration < 0 ? 0 : duration), _ease(ease) {}

    // Captures start values; runs once, the first time the tween moves.
    virtual void Startup() {}
    // Shows the tween at `loopTime` (0..Duration) of the current loop, going from `previousLoopTime`;
    // `newLoop` (only when going backwards) tells that a loop boundary lies between them.
    virtual void Render(double previousLoopTime, double loopTime, bool newLoop, bool forwards) = 0;
    // Puts the values back to the start without callbacks (restart, parent loops).
    virtual void OnReset() {}
    // A restart loop begins again; the new loop is rendered right after.
    virtual void OnLoopRestart() {}
    virtual void OnKilled(bool /*silently*/) {}
    void SetDuration(double duration) { _duration = duration < 0 ? 0 : duration; }
    bool Killed() const { return _killed; }
    void Invoke(const Callback& fn, const char* what);

private:
    double Full() const;
    int LoopIndex(double position) const;
    double LoopTime(double position) const;
    void Move(double target, bool fromParent);
    void ClearCallbacks();

    double _duration;
    Ease _ease;
    float _delay = 0;
    double _delayLeft = 0;
    float _timeScale = 1;
    int _loops = 1;
    bool _autoKill = true;
    bool _ignoreTimeScale = false;

    bool _hasTarget = false;
    std::weak_ptr<char> _target;
    const void* _targetKey = nullptr;
    const void* _ownerKey = nullptr;
    // Named only when a log line needs it: the path of every tweened object is a string per tween.
    const Lifetime* _targetLifetime = nullptr;

    double _position = 0;
    bool _started = false;
    bool _playing = true;
    bool _backwards = false;
    bool _complete = false;
    bool _killed = false;
    Sequence* _parent = nullptr;

    Callback _onStart, _onUpdate, _onStepComplete, _onRewind, _onComplete, _onKill;
};

// Repeats the settings of Tween in a derived class so that chains keep the derived type:
// sequence->SetLoops(2).Append(t) or tween->SetEase(e).SetRelative().
#define GF_TWEEN_FLUENT_SETTERS(Type)                                   \
    Type& SetEase(Ease e) {                                             \
        return static_cast<Type&>(Tween::SetEase(e));                   \
    }                                                                   \
    Type& SetDelay(float s) {                                           \
        return static_cast<Type&>(Tween::SetDelay(s));                  \
    }                                                                   \
    Type& SetTimeScale(float s) {                                       \
        return static_cast<Type&>(Tween::SetTimeScale(s));              \
    }                                                                   \
    Type& SetLoops(int n) {                                             \
        return static_cast<Type&>(Tween::SetLoops(n));                  \
    }                                                                   \
    Type& SetAutoKill(bool k) {                                         \
        return static_cast<Type&>(Tween::SetAutoKill(k));               \
    }                                                                   \
    Type& SetIgnoreTimeScale(bool i) {                                  \
        return static_cast<Type&>(Tween::SetIgnoreTimeScale(i));        \
    }                                                                   \
    Type& SetTarget(const Lifetime& t) {                                \
        return static_cast<Type&>(Tween::SetTarget(t));                 \
    }                                                                   \
    Type& OnStart(Callback f) {                                         \
        return static_cast<Type&>(Tween::OnStart(std::move(f)));        \
    }                                                                   \
    Type& OnUpdate(Callback f) {                                        \
        return static_cast<Type&>(Tween::OnUpdate(std::move(f)));       \
    }                                                                   \
    Type& OnStepComplete(Callback f) {                                  \
        return static_cast<Type&>(Tween::OnStepComplete(std::move(f))); \
    }                                                                   \
    Type& OnRewind(Callback f) {                                        \
        return static_cast<Type&>(Tween::OnRewind(std::move(f)));       \
    }                                                                   \
    Type& OnComplete(Callback f) {                                      \
        return static_cast<Type&>(Tween::OnComplete(std::move(f)));     \
    }                                                                   \
    Type& OnKill(Callback f) {                                          \
        return static_cast<Type&>(Tween::OnKill(std::move(f)));         \
    }

}  // namespace gf
