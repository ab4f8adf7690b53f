// The asset folder is the user's to damage: the catalogue's keys become paths, a sprite's
// settings file sits beside its picture, and the animators are JSON files of controllers and
// clips. A key either is refused or names a file inside the folder; a sprite with any settings
// file still loads; an animator read from any file plays without hanging or leaving its clip.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "framework/ui/UiAnimators.h"
#include "fuzz/FuzzScratchFolder.h"

namespace {

// A PNG of 3 by 2 pixels.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x02\x00\x00"
    "\x00\x12\x16\xf1\x4d\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xdf\xc0\x00\x41\x0c\x70\x16\x00\x5f\xd2\x08"
    "\xfb\x8e\x80\x0a\x55\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

struct Folder {
    FuzzScratchFolder scratch{"assets"};
    std::filesystem::path root = scratch.path;
    Folder() {
        std::filesystem::create_directories(root / "sprites");
        std::ofstream(root / "sprites" / "Picture.png", std::ios::binary) << kPng;
    }
};

void Keys(const AssetCatalogue& catalogue, const std::string& key) {
    if (!AssetCatalogue::IsSafeKey(key)) return;
    const auto path = catalogue.PathOf("sprites", key, ".png").lexically_normal();
    const auto folder = (catalogue.Root() / "sprites").lexically_normal();
    const auto inside = path.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..") std::abort();
}

void SpriteSettings(AssetCatalogue& catalogue, const std::filesystem::path& root, std::string_view text) {
    std::ofstream(root / "sprites" / "Picture.json", std::ios::binary | std::ios::trunc) << text;
    auto sprite = catalogue.LoadSprite("Picture");
    if (!sprite) std::abort();  // the picture is fine: a bad settings file keeps the defaults
    if (!(sprite->PixelsPerUnit() > 0)) std::abort();
}

void Animators(const nlohmann::json& json) {
    std::shared_ptr<AnimationClip> clip;
    try {
        clip = std::make_shared<AnimationClip>(ReadAnimationClip(json, "Fuzz"));
    } catch (const std::exception&) {
    }
    std::shared_ptr<const AnimatorController> controller;
    try {
        controller = std::make_shared<const AnimatorController>(ReadAnimatorController(
            json, [&](std::string_view) -> std::shared_ptr<const AnimationClip> { return clip; }));
    } catch (const std::exception&) {
    }
    if (clip) {
        for (const auto& curve : clip->curves) {
            for (float at : {-1.0f, 0.0f, 0.5f, clip->length, 1e9f}) (void)curve.Evaluate(at);
        }
    }
    if (!controller) return;

    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    auto& object = scene.CreateObject("Animated");
    object.CreateChild("Card");
    auto& animator = object.AddComponent<Animator>();
    animator.controller = controller;
    for (const auto& parameter : controller->parameters) {
        animator.SetTrigger(parameter.name);
        animator.SetBool(parameter.name, true);
        animator.SetFloat(parameter.name, 1);
        animator.SetInteger(parameter.name, 1);
    }
    for (const auto& state : controller->states) {
        animator.Play(state.name);
        for (float step : {0.0f, 1.0f / 60, 0.5f, 1e9f}) {
            animator.Advance(step);
            const float time = animator.StateTime();
            if (std::isnan(time)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ConsoleCapture quiet;  // the refusals' warnings would flood the output
    quiet.Clear();
    static const Folder folder;
    static AssetCatalogue catalogue(folder.root);
    const std::string text(reinterpret_cast<const char*>(data), size);

    Keys(catalogue, text);
    SpriteSettings(catalogue, folder.root, text);
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) Animators(json);
    return 0;
}
