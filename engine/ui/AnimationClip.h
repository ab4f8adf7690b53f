#pragma once
// What an animator plays: clips with a length, curves that drive properties of the animator's
// object or its children (by path), and events that call a method by name at a time in the
// clip; and the controller: named states, parameters, and transitions between states.
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, AnchoredPositionX, AnchoredPositionY,
    ScaleX, ScaleY, ScaleXY, RotationZ,
    Alpha,       // of the object's graphic, sprite renderer or canvas group
    FillAmount,  // of the object's image
    Active,      // the object is shown while the value is 0.5 or more
};

struct AnimationCurve {
    std::string path;  // the child that the property belongs to ("" : the animator's object)
    AnimatedProperty property = AnimatedProperty::ScaleXY;
    std::vector<std::pair<float, float>> keys;  // (time in seconds, value), linear between keys
    [[nodiscard]] float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // share of the state's length that must have played
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: a state of its own length
    float length = 1;                           // used when there is no clip
    float speed = 1;
    [[nodiscard]] float Length() const { return clip ? clip->length : length; }
    [[nodiscard]] bool Loops() const { return clip && clip->loop; }
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;
};

struct AnimatorController {
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;
    [[nodiscard]] const AnimatorParameter* FindParameter(std::string_view name) const;
};
