#pragma once
// A fresh scene and group-dialogs world per case, so that each case's services are its world's.
#include <gtest/gtest.h>

#include <memory>

#include "tests/groups/GroupDialogsWorld.h"

struct GroupDialogsFixture : ::testing::Test {
    void Fresh(int32_t myState = 0) {
        world.reset();
        scene.reset();
        scene = std::make_unique<SceneDriver>(SceneDriver::Options{.render = false});
        world = std::make_unique<GroupDialogsWorld>(*scene, myState);
    }
    SceneDriver& driver() { return *scene; }

    std::unique_ptr<SceneDriver> scene;
    std::unique_ptr<GroupDialogsWorld> world;
};
