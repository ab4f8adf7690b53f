/*
 * Checks that InstantiateAssetAsync places a clone of a registered template correctly under a
 * parent, and that bad keys end in an empty reference. The fixture registers the template and
 * moves the parent away from the origin; the tests pass the returned task to Finish, which runs a
 * frame and unwraps the result.
 */
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "framework/extensions/GameExtensionsAssets.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace {

class InstantiateAssetTest : public ::testing::Test {
protected:
    // The template sits at x = 1 and the parent at x = 10, so a local placement (11) and a world
    // placement (1) cannot be confused.
    InstantiateAssetTest() {
        world.catalogue.RegisterTemplate("VoiceObject", [](GameObject& root) { root.SetLocalPosition({1, 2, 0}); });
        parent = &world.scene.CreateObject("PhotonHolder");
        parent->SetPosition({10, 0, 0});
    }
    // One frame must be enough to complete the task. GetResult is called only after success, so a
    // failed task gives an empty reference and the test goes on to its own checks.
    WeakRef<GameObject> Finish(Task<WeakRef<GameObject>> task) {
        world.RunFrames(1);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.GetResult() : WeakRef<GameObject>{};
    }

    FrameworkTestWorld world;
    GameObject* parent = nullptr;
};

// The position argument is a world position: taken as local to the parent, x = 3 would come out as
// 13.
TEST_F(InstantiateAssetTest, AtAPositionUnderAParent) {
    auto made = Finish(GameExtensions::InstantiateAssetAsync("VoiceObject", {3, 4, 0}, {0, 0, 90}, WeakRef(parent)));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_EQ(made->Name(), "VoiceObject(Clone)");
    EXPECT_NEAR(made->Position().x, 3, 1e-4);
    EXPECT_NEAR(made->Position().y, 4, 1e-4);
}

TEST_F(InstantiateAssetTest, WorldSpaceKeepsTheTemplatesPositionAsAWorldPosition) {
    auto inWorld = Finish(GameExtensions::InstantiateAssetAsync("VoiceObject", WeakRef(parent), true));
    auto local = Finish(GameExtensions::InstantiateAssetAsync("VoiceObject", WeakRef(parent), false));
    ASSERT_TRUE(inWorld && local);
    EXPECT_EQ(inWorld->Parent(), parent);
    EXPECT_NEAR(inWorld->Position().x, 1, 1e-4);
    EXPECT_NEAR(local->Position().x, 11, 1e-4);
}

// A bad key is not a failed task. Finish still expects successful completion, and the failure
// shows only as an empty reference and a warning.
TEST_F(InstantiateAssetTest, BadKeysGiveNoneWithAWarning) {
    struct Case {
        const char* name;
        std::string key;
        const char* warning;
    };
    const Case cases[] = {
        {"empty key", "", "[Warning] :: Invalid AssetReference."},
        {"key leaving the asset folder", "../VoiceObject", "[Warning] :: Invalid AssetReference."},
        {"no such template", "NoSuchTemplate", "[Warning] :: Failed to instantiate asset: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case matters because the first two expect the same text, which an
        // earlier warning would otherwise satisfy.
        ConsoleCapture capture;
        EXPECT_FALSE(Finish(GameExtensions::InstantiateAssetAsync(c.key, WeakRef(parent), false)));
        EXPECT_TRUE(capture.Contains(c.warning));
    }
}

}  // namespace
