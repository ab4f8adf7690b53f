/*
 * Turns JSON entries into animator controllers and animation clips and keeps one shared copy of
 * each by name. A lookup goes to the cache first; on a miss the file is loaded through the current
 * asset catalogue, parsed by one of the two readers and stored. Reading a controller calls back
 * into the clip lookup for each state that names a clip, so controllers naming the same clip share
 * one object. The readers throw on bad data, and the loader turns that into a log line and a null
 * result. The cache belongs to one catalogue root and starts afresh when the root changes.
 */
#include "framework/ui/UiAnimators.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Console.h"
#include "engine/JsonNumber.h"
#include "engine/assets/AssetCatalogue.h"

namespace {

// What has been read so far, and the catalogue root it was read from. The maps use std::less<> so
// that a string_view can be looked up without building a string.
struct Cache {
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
};

// Hands out the one cache, emptied first if the current catalogue has another root than the
// entries came from. With no catalogue the entries stay, so names already read are still found.
Cache& TheCache() {
    static Cache cache;
    auto* catalogue = AssetCatalogue::Current();
    if (catalogue && cache.root != catalogue->Root()) {
        cache = {};
        // Set after the reset, which clears the root too; in the other order each call would see a
        // changed root and empty the cache again.
        cache.root = catalogue->Root();
    }
    return cache;
}

// An unknown name throws rather than falling back to some property, so one misspelt curve makes
// the whole clip fail to load.
AnimatedProperty PropertyNamed(const std::string& name) {
    static const std::map<std::string, AnimatedProperty, std::less<>> names = {
        {"LocalPositionX", AnimatedProperty::LocalPositionX}, {"LocalPositionY", AnimatedProperty::LocalPositionY},
        {"AnchoredPositionX", AnimatedProperty::AnchoredPositionX},
        {"AnchoredPositionY", AnimatedProperty::AnchoredPositionY}, {"ScaleX", AnimatedProperty::ScaleX},
        {"ScaleY", AnimatedProperty::ScaleY}, {"ScaleXY", AnimatedProperty::ScaleXY},
        {"RotationZ", AnimatedProperty::RotationZ}, {"Alpha", AnimatedProperty::Alpha},
        {"FillAmount", AnimatedProperty::FillAmount}, {"Active", AnimatedProperty::Active}};
    auto found = names.find(name);
    if (found == names.end()) throw std::runtime_error("no animated property \"" + name + "\"");
    return found->second;
}

AnimatorParameterType ParameterTypeNamed(const std::string& name) {
    if (name == "Float") return AnimatorParameterType::Float;
    if (name == "Int") return AnimatorParameterType::Int;
    if (name == "Bool") return AnimatorParameterType::Bool;
    if (name == "Trigger") return AnimatorParameterType::Trigger;
    throw std::runtime_error("no parameter type \"" + name + "\"");
}

AnimatorCondition::Mode ConditionModeNamed(const std::string& name) {
    static const std::map<std::string, AnimatorCondition::Mode, std::less<>> names = {
        {"If", AnimatorCondition::Mode::If},       {"IfNot", AnimatorCondition::Mode::IfNot},
        {"Greater", AnimatorCondition::Mode::Greater}, {"Less", AnimatorCondition::Mode::Less},
        {"Equals", AnimatorCondition::Mode::Equals}, {"NotEqual", AnimatorCondition::Mode::NotEqual}};
    auto found = names.find(name);
    if (found == names.end()) throw std::runtime_error("no condition mode \"" + name + "\"");
    return found->second;
}

// Blocks until the JSON is there, then runs `read` on it. Callers name T themselves, as it cannot
// be deduced from a lambda.
template <typename T>
std::shared_ptr<const T> Load(std::string_view kind, const std::string& key,
                              const std::function<T(const nlohmann::json&)>& read) {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) {
        Console::Error("UiAnimators: no asset catalogue for " + std::string(kind) + " \"" + key + "\"");
        return nullptr;
    }
    auto json = catalogue->LoadDataAsync<nlohmann::json>(key).WaitForCompletion();
    if (!json) return nullptr;  // the catalogue logged it
    // Covers both the readers' own errors and those of the JSON library, such as a required entry
    // that is absent or of the wrong type. Nothing half read gets out, since the object is made
    // only once `read` has returned.
    try {
        return std::make_shared<const T>(read(*json));
    } catch (const std::exception& e) {
        Console::Error("UiAnimators: " + std::string(kind) + " \"" + key + "\" could not be read: " + e.what());
        return nullptr;
    }
}

// The elements of an array-valued entry (none when it is absent).
template <typename F>
void ForEachElement(const nlohmann::json& json, const char* key, F&& each) {
    const auto found = json.find(key);
    // A value that is not an array counts as absent too, so it is skipped without an error.
    if (found == json.end() || !found->is_array()) return;
    for (const auto& element : *found) each(element);
}

}  // namespace

// Top-level entries are optional and fall back to defaults, but a curve must have "property" and
// "keys" and an event must have "function"; without them this throws.
AnimationClip ReadAnimationClip(const nlohmann::json& json, std::string_view name) {
    AnimationClip clip;
    clip.name = json.value("name", std::string(name));
    clip.length = JsonValueOr(json, "length", clip.length);
    clip.loop = json.value("loop", false);
    ForEachElement(json, "curves", [&](const nlohmann::json& entry) {
        AnimationCurve curve;
        curve.path = entry.value("path", "");
        curve.property = PropertyNamed(entry.at("property").get<std::string>());
        // A key is a pair: [0.25, 1.1] becomes a key at time 0.25 with value 1.1. A pair with
        // fewer than two elements throws from at().
        for (const auto& key : entry.at("keys")) curve.keys.emplace_back(JsonNumberAs<float>(key.at(0), "keys"), JsonNumberAs<float>(key.at(1), "keys"));
        clip.curves.push_back(std::move(curve));
    });
    ForEachElement(json, "events", [&](const nlohmann::json& entry) {
        AnimationEvent event;
        event.time = JsonValueOr(entry, "time", 0.0f);
        event.functionName = entry.at("function").get<std::string>();
        event.stringParameter = entry.value("string", "");
        event.floatParameter = JsonValueOr(entry, "float", 0.0f);
        event.intParameter = JsonValueOr(entry, "int", 0);
        clip.events.push_back(std::move(event));
    });
    return clip;
}

// Builds the controller in the order states, parameters, transitions. `clips` finds a clip by name
// and returns null when it has none; passing it in keeps this reader independent of the cache.
AnimatorController ReadAnimatorController(
    const nlohmann::json& json, const std::function<std::shared_ptr<const AnimationClip>(std::string_view)>& clips) {
    AnimatorController controller;
    for (const auto& entry : json.at("states")) {
        AnimatorState state;
        state.name = entry.at("name").get<std::string>();
        // A state may do without a clip. One that names a clip must get it, or the whole
        // controller is refused.
        if (entry.contains("clip")) {
            const auto clipName = entry.at("clip").get<std::string>();
            state.clip = clips(clipName);
            if (!state.clip) throw std::runtime_error("state \"" + state.name + "\" names the missing clip \"" + clipName + "\"");
        }
        state.length = JsonValueOr(entry, "length", state.length);
        state.speed = JsonValueOr(entry, "speed", state.speed);
        controller.states.push_back(std::move(state));
    }
    ForEachElement(json, "parameters", [&](const nlohmann::json& entry) {
        AnimatorParameter parameter;
        parameter.name = entry.at("name").get<std::string>();
        parameter.type = ParameterTypeNamed(entry.value("type", "Trigger"));
        parameter.defaultValue = JsonValueOr(entry, "default", 0.0f);
        controller.parameters.push_back(std::move(parameter));
    });
    ForEachElement(json, "transitions", [&](const nlohmann::json& entry) {
        AnimatorTransition transition;
        transition.from = entry.value("from", "");
        transition.to = entry.at("to").get<std::string>();
        // The presence of the entry is what switches the exit time on: "exitTime": 0 still sets
        // the flag, while leaving it out keeps the default time with the flag off.
        transition.hasExitTime = entry.contains("exitTime");
        transition.exitTime = JsonValueOr(entry, "exitTime", transition.exitTime);
        ForEachElement(entry, "conditions", [&](const nlohmann::json& condition) {
            AnimatorCondition c;
            // A condition without a mode is an "If", and its threshold is 0 unless given.
            c.mode = ConditionModeNamed(condition.value("mode", "If"));
            c.parameter = condition.at("parameter").get<std::string>();
            c.threshold = JsonValueOr(condition, "threshold", 0.0f);
            transition.conditions.push_back(std::move(c));
        });
        // Works only because the states were read above; reading transitions first would refuse
        // every target.
        if (!controller.FindState(transition.to)) throw std::runtime_error("a transition goes to no state \"" + transition.to + "\"");
        controller.transitions.push_back(std::move(transition));
    });
    // at("states") only makes sure the entry exists, so an empty list gets as far as this check.
    if (controller.states.empty()) throw std::runtime_error("a controller needs a state");
    return controller;
}

std::shared_ptr<const AnimationClip> UiAnimators::Clip(std::string_view name) {
    auto& cache = TheCache();
    if (auto found = cache.clips.find(name); found != cache.clips.end()) return found->second;
    const std::string key = "Animators/Clips/" + std::string(name);
    auto clip = Load<AnimationClip>("clip", key, [&](const nlohmann::json& json) { return ReadAnimationClip(json, name); });
    // Only successes are kept. A clip that failed is loaded, and its error logged, again at the
    // next request.
    if (clip) cache.clips.emplace(std::string(name), clip);
    return clip;
}

// Works as Clip() does. Clips read on the way are cached by their own lookups, so they stay even
// when the controller itself is then refused.
std::shared_ptr<const AnimatorController> UiAnimators::Controller(std::string_view name) {
    auto& cache = TheCache();
    if (auto found = cache.controllers.find(name); found != cache.controllers.end()) return found->second;
    const std::string key = "Animators/" + std::string(name);
    auto controller = Load<AnimatorController>("controller", key, [](const nlohmann::json& json) {
        // Goes through the public lookup, not the reader, which is what makes states share clip
        // objects.
        return ReadAnimatorController(json, [](std::string_view clip) { return UiAnimators::Clip(clip); });
    });
    if (controller) cache.controllers.emplace(std::string(name), controller);
    return controller;
}

// Objects already handed out live on through their shared_ptr, so a holder keeps the old data
// until it asks again. The root is cleared as well and is set again by the next lookup that has a
// catalogue.
void UiAnimators::Reload() { TheCache() = {}; }
