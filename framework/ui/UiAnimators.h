#pragma once
// Animator controllers and clips as data, shared by every object that plays them:
//   assets/data/Animators/<name>.json        a controller: "states" (name, "clip" or "length",
//                                           "speed"), "parameters", "transitions"
//   assets/data/Animators/Clips/<name>.json  a clip: "length", "loop", "curves" (path,
//                                           property, keys [[time, value], ...]), "events"
// Each file is read once per asset folder; a controller's states share the clip objects, so the
// dialogs' "PopUp" clip exists once however many dialogs play it.
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/AnimationClip.h"

class UiAnimators {
public:
    // Null (logged) when the file is missing or malformed.
    [[nodiscard]] static std::shared_ptr<const AnimatorController> Controller(std::string_view name);
    [[nodiscard]] static std::shared_ptr<const AnimationClip> Clip(std::string_view name);
    // Forgets what was read (tests that change the files).
    static void Reload();
};

// The readers behind them; a clip's "name" defaults to the given one.
[[nodiscard]] AnimationClip ReadAnimationClip(const nlohmann::json& json, std::string_view name);
[[nodiscard]] AnimatorController ReadAnimatorController(
    const nlohmann::json& json, const std::function<std::shared_ptr<const AnimationClip>(std::string_view)>& clips);
