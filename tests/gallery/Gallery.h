#pragma once
// The gallery: named cases, each a screen, dialog or sheet in a given state set up through its
// real Setup, drawn headless at 1080 x 1920 to <build>/gallery/<case>.png. A case fails when
// what it shows has the debug look (see DebugLook.h). Adding a case is one block in any file of
// this folder:
//
//     PEMTAR_GALLERY_CASE(Popup_Message_Timed) {
//         driver.OpenDialog<Popup_Message>().Setup(5, "عنوان", "متن");
//     }
//
// The case body gets `driver` (a SceneDriver); the picture is taken once the opening animations
// have played.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SceneDriver.h"

// Seconds the gallery lets pass before its picture, so dialogs have popped up.
inline constexpr double kGallerySettleSeconds = 0.6;

void RunGalleryCase(const std::string& name, const std::function<void(SceneDriver&)>& setUp);

// Keeps what a case's body made (a test world with its server) until the case's picture has been
// taken; it goes before the case's driver does.
void KeepForTheCase(std::shared_ptr<void> object);
// A test world made on the case's driver and kept for the case.
template <typename World, typename... Args>
World& KeptWorld(SceneDriver& driver, Args... args) {
    auto world = std::make_shared<World>(driver, args...);
    KeepForTheCase(world);
    return *world;
}

#define PEMTAR_GALLERY_CASE(name)                                                 \
    static void PemtarGalleryCase_##name(SceneDriver& driver);                    \
    TEST(Gallery, name) { RunGalleryCase(#name, &PemtarGalleryCase_##name); }     \
    static void PemtarGalleryCase_##name([[maybe_unused]] SceneDriver& driver)
