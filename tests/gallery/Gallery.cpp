/*
 * Runs one gallery case from set-up to checked picture. RunGalleryCase makes a driver, runs the
 * case's body, lets the opening play, saves the PNG and then searches the scene for the debug
 * look. What a body hands to KeepForTheCase waits in a list shared by all cases and emptied as
 * each case ends.
 */
#include "tests/gallery/Gallery.h"

#include <filesystem>
#include <vector>

#include "tests/support/DebugLook.h"

#ifndef PEMTAR_GALLERY_DIR
#define PEMTAR_GALLERY_DIR "gallery"
#endif

namespace {

std::vector<std::shared_ptr<void>>& CaseObjects() {
    static std::vector<std::shared_ptr<void>> objects;
    return objects;
}

// Lets the case's objects go, newest first, before the driver they use.
struct CaseObjectsRelease {
    ~CaseObjectsRelease() {
        auto& objects = CaseObjects();
        while (!objects.empty()) objects.pop_back();
    }
};

}  // namespace

void KeepForTheCase(std::shared_ptr<void> object) { CaseObjects().push_back(std::move(object)); }

void RunGalleryCase(const std::string& name, const std::function<void(SceneDriver&)>& setUp) {
    SceneDriver driver;
    // Declared after the driver, so it is destroyed before it, even when the screenshot's ASSERT
    // leaves the function early.
    CaseObjectsRelease release;
    setUp(driver);
    driver.Step(kGallerySettleSeconds);
    const auto path = std::filesystem::path(PEMTAR_GALLERY_DIR) / (name + ".png");
    ASSERT_TRUE(driver.Screenshot(path)) << path;
    const auto findings = FindDebugLook(driver.GetScene());
    std::string listed;
    for (const auto& finding : findings) listed += "\n  " + finding;
    EXPECT_TRUE(findings.empty()) << name << " shows the debug look:" << listed;
}
