/*
 * Runs the picture cache of ClientCoordinator against a local test server that counts requests.
 * GetSpriteFromData serves a picture from disk when the key's stored address matches and its file
 * exists; otherwise it returns null and starts a download that saves the file and then makes the
 * address known under the key plus "URL". DownloadTexture instead hands the texture to a callback
 * and leaves the file in the downloads folder. Downloads finish only while the world runs frames,
 * so the tests wait with RunFor before they look at the disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "engine/storage/StoredSettings.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/files/PictureFolder.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/framework/TinyJpeg.h"
#include "tests/framework/TinyPng.h"
#include "tests/support/TestServer.h"

namespace {

const std::string& kPng = kTinyPng;

class PictureCacheTest : public ::testing::Test {
protected:
    PictureCacheTest() {
        // The only route the test server serves without credentials; the query picks the reply.
        server.OnHttp("GET", "/healthcheck", [this](const TestHttpRequest& request) {
            ++downloads;
            if (request.Query("kind") == "text") return TestHttpReply::Raw(200, "<html>no picture</html>", "text/html");
            if (request.Query("kind") == "missing") return TestHttpReply::Raw(404, "");
            // The version is appended after the image's own bytes, so the content differs while
            // the picture still reads as 3 by 2.
            if (request.Query("kind") == "jpeg") return TestHttpReply::Raw(200, kTinyJpeg + request.Query("v"), "image/jpeg");
            // Each version is other bytes, as a changed picture would be.
            return TestHttpReply::Raw(200, kPng + request.Query("v"), "image/png");
        });
    }
    std::string Address(const std::string& kind = "png", const std::string& version = "1") const {
        return server.HttpUrl() + "/healthcheck?kind=" + kind + "&v=" + version;
    }
    // Calls GetSpriteFromData and waits for the download it starts, if any.
    std::shared_ptr<const Sprite> GetSprite(const std::string& key, const std::string& address) {
        // Read before the call, so that even a very quick download is seen as new.
        int before = downloads;
        auto sprite = coordinator.GetSpriteFromData(key, 3, 2, address);
        // The server counts a request before the client has saved anything, so the count alone
        // would end the wait too early; the file and the stored address must be there too. If no
        // download starts, the wait runs its full 3 seconds and the test goes on.
        world.RunFor(3, [&] { return downloads > before && std::filesystem::exists(PicturePath(key)) &&
                                     StoredSettings::Shared().GetString(key + "URL") == address; });
        world.RunFor(0.1);
        return sprite;
    }
    std::filesystem::path PicturePath(const std::string& key) const {
        return world.data.path / "pictures" / PictureFolder::FileNameFor(key);
    }
    // With an error code passed in, a folder that does not exist gives an empty iteration, hence
    // 0, instead of an exception.
    size_t FilesIn(const std::string& folder) const {
        std::error_code none;
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(world.data.path / folder, none)) {
            count += entry.is_regular_file();
        }
        return count;
    }

    // Declared first and so destroyed last, since the coordinator below lives in its scene.
    NetworkTestWorld world;
    TestServer server;
    // Atomic, so the request handler may count on another thread than the one that reads it here.
    std::atomic<int> downloads{0};
    ClientCoordinator& coordinator = world.scene.CreateObject("ClientCoordinator").AddComponent<ClientCoordinator>();
};

TEST_F(PictureCacheTest, ANewAddressDownloadsOnceAndThenServesTheFile) {
    EXPECT_EQ(GetSprite("avatar_7", Address()), nullptr);
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(StoredSettings::Shared().GetString("avatar_7URL"), Address());
    ASSERT_TRUE(std::filesystem::exists(PicturePath("avatar_7")));

    // Called directly, because the GetSprite helper would wait for a download that must not come.
    auto sprite = coordinator.GetSpriteFromData("avatar_7", 3, 2, Address());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Texture()->width, 3);
    EXPECT_EQ(sprite->Texture()->path, (PicturePath("avatar_7")).string());
    EXPECT_EQ(sprite->NormalizedPivot().x, 0.5f);
    // Gives a wrongly started download the time to reach the server before the count is checked.
    world.RunFor(0.3);
    EXPECT_EQ(downloads, 1) << "served from the file";

    // A changed address is downloaded again.
    EXPECT_EQ(GetSprite("avatar_7", Address("png", "2")), nullptr);
    // The changed address gave null, not the old picture, although the old file was still on disk.
    EXPECT_EQ(downloads, 2);
    EXPECT_EQ(StoredSettings::Shared().GetString("avatar_7URL"), Address("png", "2"));
}

TEST_F(PictureCacheTest, AJpegIsKeptAndServedAsAPngIs) {
    EXPECT_EQ(GetSprite("banner_3", Address("jpeg")), nullptr);
    ASSERT_TRUE(std::filesystem::exists(PicturePath("banner_3")));
    auto sprite = coordinator.GetSpriteFromData("banner_3", 3, 2, Address("jpeg"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Texture()->width, 3);
    EXPECT_EQ(sprite->Texture()->height, 2);

    bool delivered = false;
    coordinator.DownloadTexture(Address("jpeg", "2"), [&](std::shared_ptr<const Texture2D> texture) {
        delivered = true;
        // The address has no file extension, so ".jpg" must come from the reply itself.
        EXPECT_EQ(std::filesystem::path(texture->path).extension(), ".jpg");
    }, {});
    EXPECT_TRUE(world.RunFor(3, [&] { return delivered; }));
}

TEST_F(PictureCacheTest, AKnownAddressWhoseFileIsGoneIsDownloadedAgain) {
    (void)GetSprite("banner", Address());
    // The stored address still matches at this point; the missing file alone has to cause the new
    // download.
    std::filesystem::remove(PicturePath("banner"));
    EXPECT_EQ(GetSprite("banner", Address()), nullptr);
    EXPECT_EQ(downloads, 2);
    EXPECT_TRUE(std::filesystem::exists(PicturePath("banner")));
}

// Each way to fail must call the failure callback and not the other one, an empty address
// included. For a cached key neither the file nor the address is written, so a later call does not
// take the failed address for a saved picture.
TEST_F(PictureCacheTest, FailedDownloadsLeaveTheCacheAsItWas) {
    struct Case {
        const char* name;
        std::string address;
    };
    const std::vector<Case> cases{
        {"empty address", ""},
        {"error status", Address("missing")},
        {"not a picture", Address("text")},
        {"nobody listening", "http://127.0.0.1:1/picture.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool failed = false, succeeded = false;
        coordinator.DownloadTexture(c.address, [&](std::shared_ptr<const Texture2D>) { succeeded = true; },
                                    [&] { failed = true; });
        // Ends on either callback, so a wrong success is reported at once instead of after 5
        // seconds.
        EXPECT_TRUE(world.RunFor(5, [&] { return failed || succeeded; }));
        EXPECT_TRUE(failed);
        EXPECT_FALSE(succeeded);
    }
    EXPECT_EQ(coordinator.GetSpriteFromData("logo", 3, 2, Address("missing")), nullptr);
    world.RunFor(0.5);
    EXPECT_FALSE(std::filesystem::exists(PicturePath("logo")));
    EXPECT_EQ(StoredSettings::Shared().GetString("logoURL"), "") << "the stored address is not changed";
}

TEST_F(PictureCacheTest, APictureIsKeptUnderANameOfOursNeverOverAFileOfTheGame) {
    // A key from the server that names one of the data folder's own files.
    const auto gameFile = world.data.path / "device-id";
    // The data folder may not exist yet, and opening the file for writing would not create it.
    std::filesystem::create_directories(world.data.path);
    std::ofstream(gameFile) << "kept";
    EXPECT_EQ(GetSprite("device-id", Address()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(PicturePath("device-id")));
    std::string text;
    std::ifstream(gameFile) >> text;
    EXPECT_EQ(text, "kept");
    // The same key is then served from the cache, so the clash with the game's file costs nothing
    // but the name.
    EXPECT_NE(coordinator.GetSpriteFromData("device-id", 3, 2, Address()), nullptr);
}

TEST_F(PictureCacheTest, TheCacheIsBoundedAndAReplacedPictureLeavesNothingBehind) {
    for (const char* version : {"1", "2", "3"}) (void)GetSprite("avatar_7", Address("png", version));
    EXPECT_EQ(FilesIn("pictures"), 1u) << "one file for the key, the latest";
    EXPECT_EQ(FilesIn("downloads"), 0u) << "the cache's downloads go once saved";

    // Downloads handed to callers stay until newer ones push the oldest out.
    int delivered = 0;
    // Each download is awaited before the next begins, which makes the order of age certain.
    for (int i = 0; i < 12; ++i) {
        coordinator.DownloadTexture(Address("png", "d" + std::to_string(i)),
                                    [&](std::shared_ptr<const Texture2D>) { ++delivered; }, {});
        world.RunFor(3, [&] { return delivered == i + 1; });
    }
    EXPECT_EQ(delivered, 12);
    // Twelve were delivered and eight stay, so the four oldest files have been removed.
    EXPECT_EQ(FilesIn("downloads"), 8u);

    // Pictures of many keys: the least recently used go past the bound.
    const auto source = world.data.path / "source.png";
    std::ofstream(source, std::ios::binary) << kPng;
    const Texture2D texture{source.string(), 3, 2};
    // SaveImage stores without a download. With avatar_7 from above this makes 71 pictures, of
    // which 64 may stay; key69 is the newest and must be among them.
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(coordinator.SaveImage(texture, "key" + std::to_string(i)));
    EXPECT_EQ(FilesIn("pictures"), 64u);
    EXPECT_TRUE(std::filesystem::exists(PicturePath("key69")));
}

TEST_F(PictureCacheTest, AKeyNeverReachesOutsideTheDataFolder) {
    // The place that "../pemtar-escaped" would reach if the key were joined to the data folder as
    // it is.
    const auto outside = world.data.path.parent_path() / "pemtar-escaped";
    for (const std::string key : {"../pemtar-escaped", "a/b", "..", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(coordinator.GetSpriteFromData(key, 3, 2, Address()), nullptr);
    }
    world.RunFor(0.5);
    // Such keys are refused before a request is made, not only when the file would be written.
    EXPECT_EQ(downloads, 0);
    EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
