#include "tests/gallery/Gallery.h"

#include <filesystem>

#include "tests/support/DebugLook.h"

#ifndef PEMTAR_GALLERY_DIR
#define PEMTAR_GALLERY_DIR "gallery"
#endif

void RunGalleryCase(const std::string& name, const std::function<void(SceneDriver&)>& setUp) {
    SceneDriver driver;
    setUp(driver);
    driver.Step(kGallerySettleSeconds);
    const auto path = std::filesystem::path(PEMTAR_GALLERY_DIR) / (name + ".png");
    ASSERT_TRUE(driver.Screenshot(path)) << path;
    const auto findings = FindDebugLook(driver.GetScene());
    std::string listed;
    for (const auto& finding : findings) listed += "\n  " + finding;
    EXPECT_TRUE(findings.empty()) << name << " shows the debug look:" << listed;
}
