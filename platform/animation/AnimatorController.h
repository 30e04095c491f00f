#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "platform/content/ScriptValue.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

struct AssetRequest;

enum class AnimatorParameterType { Bool, Trigger, Float };

template <>
struct EnumNames<AnimatorParameterType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"bool", 0}, {"trigger", 1}, {"float", 2}}; }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers as 0 or 1
};

// A bone's local position or rotation at a time of the clip; values between keys are interpolated.
template <class V>
struct AnimationKey {
    float time = 0.0f;
    V value{};
    static void Reflect(StructBuilder<AnimationKey>& b) {
        b.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
    }
};

// The key poses of one bone, named by its path below the animator's object ("" is the object).
struct BoneTrack {
    std::string bone;
    std::vector<AnimationKey<Vector3>> position;
    // Euler degrees, interpolated per axis, so keys can turn a part more than half a circle.
    std::vector<AnimationKey<Vector3>> rotation;

    Vector3 PositionAt(float t) const;
    Quaternion RotationAt(float t) const;
    static void Reflect(StructBuilder<BoneTrack>& b);
};

// A method called by name on the animator's object (or an ancestor) when the clip passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    ScriptValue argument;  // null, a number or a string
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of clip
    bool loop = false;
    float speed = 1.0f;
    std::vector<BoneTrack> bones;
    std::vector<AnimationEvent> events;  // in time order
};

struct AnimatorCondition {
    enum class Mode { IfTrue, IfFalse, Trigger, Greater, Less };
    int parameter = 0;
    Mode mode = Mode::IfTrue;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // normalised time of the source state; below 0: none
    bool toSelf = false;     // from "any": may restart the state it is in
    bool hasExitTime() const { return exitTime >= 0.0f; }
};

// States with clips, parameters and the transitions between them, from content/animations/NAME.json.
class AnimatorController : public Asset {
public:
    static constexpr const char* kAssetKind = "animation";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // "any" transitions are tried before a state's own
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

using ControllerErrorFn = std::function<void(const std::string& jsonPath, const std::string& message)>;

// Reads a controller; null after reporting every problem through `error`.
std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& j, const ControllerErrorFn& error);
// Makes "animation:NAME" for the content.
std::shared_ptr<Asset> LoadAnimationAsset(const AssetRequest& request);

}  // namespace platform
