#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class Transform;

// Plays an AnimatorController on its object: parameters chosen by the game pick the state, the
// state's clip poses the bones below the object and calls the clip's events. The scene's
// AnimationSystem advances it by the scaled frame time after LateUpdate.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // A trigger stays set until a transition it allows is taken.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Jumps to a state's start.
    void Play(const std::string& state);

    const std::string& currentStateName() const;
    // Passes of the current state's clip so far: 1.5 is halfway through the second pass.
    float normalizedTime() const;
    void SetNormalizedTime(float value);

    // Moves time on by `dt` seconds (before `speed`): transitions, events, then the pose.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Animator>& r);

private:
    static constexpr int kMaxTransitionsPerFrame = 8;

    bool Ready();
    bool Pending() const;
    void Restart();
    void Enter(int state);
    void SetState(std::string name);
    const AnimatorState& State() const { return running_->states[static_cast<size_t>(state_)]; }
    int Parameter(const std::string& name, AnimatorParameterType type, const char* action) const;
    float Value(int parameter) const;
    void Store(int parameter, float value);
    bool Holds(const AnimatorTransition& t) const;
    bool Leaves(const AnimatorTransition& t) const;
    const AnimatorTransition* TransitionNow() const;
    const AnimatorTransition* TransitionWithin(float from, float to, float& at) const;
    bool ExitPoint(const AnimatorTransition& t, float& at) const;
    void Take(const AnimatorTransition& t);
    bool RunState(float& remaining);
    bool FireEvents(float from, float to, bool includeEnd);
    bool Call(const AnimationEvent& e);
    bool StillRunning(unsigned generation) const;
    void ApplyPose();
    void BindBones();
    void UpdateMirrors();
    void Warn(const std::string& key, const std::string& message) const;
    std::string Describe() const;

    std::shared_ptr<AnimatorController> running_;  // the controller the state below belongs to
    std::vector<float> values_;                    // parameters; bools and triggers as 0/1
    int state_ = 0;
    int loops_ = 0;                                   // whole passes of a looping clip
    float local_ = 0.0f;                              // seconds into the current pass
    unsigned generation_ = 0;                         // changes at every state change, so events notice a jump
    std::vector<std::vector<Ref<Transform>>> bones_;  // per state, per track; bound on first use
    std::vector<bool> bound_;
    bool restartOnEnable_ = false;
    mutable std::set<std::string> warned_;
    // Mirrors for content and scripts.
    std::string stateName_;
    float normalized_ = 0.0f;
};

}  // namespace platform
