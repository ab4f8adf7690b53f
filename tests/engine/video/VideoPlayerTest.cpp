/*
 * Plays a text file posing as a video, so the player has to fall back to the still picture of the
 * same name beside it. The fixture writes both files into a folder, then wires the player's three
 * events into one log that the tests compare with the expected sequence. Time comes from the
 * loop's VirtualClock, and the length of the still is read back from that loop.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Console.h"
#include "engine/Scene.h"

namespace {
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "KLV_Tutorial.mp4") << "not decoded here";
        // The explicit length keeps the zero bytes, which would otherwise end the string early.
        // The 24 bytes are a PNG signature and the start of its header, ending with the width
        // (0x100 = 256) and height (0x80 = 128) that the sprite's rectangle must show.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\x80", 24);
        std::ofstream(dir / "KLV_Tutorial.png", std::ios::binary) << png;
        auto& object = scene.CreateObject("Video");
        image = &object.AddComponent<Image>();
        player = &object.AddComponent<VideoPlayer>();
        player->targetImage = WeakRef<Image>(image);
        player->stillDuration = 0.5f;
        player->prepareCompleted.AddListener([this] { log.push_back("prepared"); });
        player->loopPointReached.AddListener([this] { log.push_back("end"); });
        player->errorReceived.AddListener([this](const std::string&) { log.push_back("error"); });
    }
    ~VideoPlayerTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // One folder per test process: ctest runs the tests of this file side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pemtar-video-test-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    Image* image = nullptr;
    VideoPlayer* player = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(VideoPlayerTest, AFileWithoutADecoderShowsItsStillAndEndsAfterTheStillsTime) {
    ConsoleCapture console;
    player->url = (dir / "KLV_Tutorial.mp4").string();
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->TextureRect(), Rect(0, 0, 256, 128));
    EXPECT_TRUE(console.Contains("no video decoder"));
    loop.SetTargetFrameRate(60);
    // Half a second at 60 frames a second is about 30 frames; the tolerance of 0.05 s below allows
    // three frames either way.
    loop.RunUntil([&] { return !player->IsPlaying(); }, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"prepared", "end"}));
    EXPECT_NEAR(loop.UnscaledTime(), 0.5, 0.05);
}

TEST_F(VideoPlayerTest, AMissingFileIsAnErrorNotASilentWait) {
    ConsoleCapture console;
    player->url = (dir / "Missing.mp4").string();
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"error"}));
    EXPECT_TRUE(console.Contains("no video file"));
}
