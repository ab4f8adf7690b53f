// The file cache against the test server on 127.0.0.1: what is downloaded, what is read from
// the data folder, what a changed address or a failed download does to the file and its record.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "engine/Console.h"
#include "engine/audio/AudioClip.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoredSettings.h"
#include "framework/files/FileUtils.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/framework/TinyPng.h"
#include "tests/support/TestServer.h"

namespace {

const std::string& kPng = kTinyPng;

// A mono 16-bit WAV of `frames` silent frames.
std::string Wav(uint32_t frames) {
    // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [](uint32_t v) { std::string s(4, '\0'); std::memcpy(s.data(), &v, 4); return s; };
    auto u16 = [](uint16_t v) { std::string s(2, '\0'); std::memcpy(s.data(), &v, 2); return s; };
    const uint32_t data = frames * 2;
    // The size after RIFF is the data plus 36: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header. At 8000 frames a second and 2 bytes a frame the byte rate is 16000.
    // 100 frames give 200 bytes of data and a RIFF size of 236.
    return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) +
           u16(16) + "data" + u32(data) + std::string(data, '\0');
}

// The tests compare three things after each call: how many requests reached the server, which
// address is on record for the key, and which bytes are in the file.
class FileUtilsTest : public ::testing::Test {
protected:
    FileUtilsTest() {
        // The only route the test server serves without credentials; the query picks the reply.
        server.OnHttp("GET", "/healthcheck", [this](const TestHttpRequest& request) {
            // Counts every request, failed ones included, so an unchanged count proves that a
            // result came from the disk.
            ++requests;
            const auto kind = request.Query("kind");
            if (kind == "missing") return TestHttpReply::Raw(404, "");
            // The version sets the length, so the decoded clip shows which reply it came from:
            // v=20 gives 100 frames.
            if (kind == "wav") return TestHttpReply::Raw(200, Wav(80 + std::stoi(request.Query("v"))), "audio/wav");
            if (kind == "mp4") return TestHttpReply::Raw(200, "video " + request.Query("v"), "video/mp4");
            // The version is appended behind the picture's own bytes. The picture still loads, but
            // the files of two versions can be told apart.
            return TestHttpReply::Raw(200, kPng + request.Query("v"), "image/png");
        });
    }
    // The whole address, query included, is what the cache compares, so another kind or version
    // counts as a new address for the same key.
    std::string Address(const std::string& kind, const std::string& version = "1") const {
        return server.HttpUrl() + "/healthcheck?kind=" + kind + "&v=" + version;
    }
    template <typename T>
    T Await(Task<T> task) { return world.Await(std::move(task)); }
    // Tasks without a result are run until they complete or the limit is reached. Running out of
    // time is not reported here, so it shows up in the checks that follow.
    void Await(Task<void> task) { world.RunFor(20, [&] { return task.IsCompleted(); }); }
    // The address last stored for a key. Pictures use the key followed by URL, videos and sounds
    // the key followed by _URL.
    static std::string Record(const std::string& key) { return StoredSettings::Shared().GetString(key); }
    static std::string Read(const std::filesystem::path& path) { return AtomicFile::Read(path).bytes; }

    NetworkTestWorld world;
    TestServer server;
    std::atomic<int> requests{0};
};

TEST_F(FileUtilsTest, AnImageIsDownloadedOnceServedFromItsFileAndDownloadedAgainForANewAddress) {
    ConsoleCapture console;
    int completed = 0;
    auto first = Await(FileUtils::GetSpriteFromData("ann_7", 3, 2, Address("png"), [&](auto) { ++completed; }));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(requests, 1);
    // The record is what lets the next call decide between file and download, so it has to hold
    // the full address, query included.
    EXPECT_EQ(Record("ann_7URL"), Address("png"));
    const auto file = *FileUtils::ImagePath("ann_7");
    EXPECT_EQ(Read(file), kPng + "1");
    EXPECT_EQ(first->Texture()->path, file.string()) << "drawn from the kept file";

    auto second = Await(FileUtils::GetSpriteFromData("ann_7", 3, 2, Address("png")));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(requests, 1) << "read from the file";

    // Same key but a new address: the file on disk no longer counts and is downloaded again under
    // the same name.
    ASSERT_NE(Await(FileUtils::GetSpriteFromData("ann_7", 3, 2, Address("png", "2"))), nullptr);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(Record("ann_7URL"), Address("png", "2"));
    EXPECT_EQ(Read(file), kPng + "2") << "the newer picture replaces the older";

    // A failed download keeps both the record and the file, and calls nothing.
    EXPECT_EQ(Await(FileUtils::GetSpriteFromData("ann_7", 3, 2, Address("missing"), [&](auto) { ++completed; })), nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Record("ann_7URL"), Address("png", "2"));
    EXPECT_EQ(Read(file), kPng + "2");
    // A picture's address is logged without its query, which may carry a signature or a token.
    EXPECT_TRUE(console.Contains("Image downloaded from " + server.HttpUrl() + "/healthcheck?("));
    for (const auto& line : console.Lines()) EXPECT_EQ(line.text.find("kind="), std::string::npos) << line.text;
    // Without an address there is nothing to compare or download. After the failed attempt the
    // picture of version 2 must still be there to be found.
    EXPECT_NE(FileUtils::GetSpriteFromData("ann_7", 3, 2), nullptr) << "the cache-only read still finds it";
}

// Videos report a path and sounds a decoded clip, but both follow one pattern: exactly one of the
// two callbacks per call, and the record and file change only after a good download.
TEST_F(FileUtilsTest, VideosAndSoundsFollowTheirAddressesAndAFailedDownloadChangesNothing) {
    std::vector<std::string> paths;
    int fails = 0;
    auto path = [&](const std::string& p) { paths.push_back(p); };
    auto fail = [&] { ++fails; };
    Await(FileUtils::GetVideoFromData("ann_9", Address("mp4"), path, fail));
    Await(FileUtils::GetVideoFromData("ann_9", Address("mp4"), path, fail));
    EXPECT_EQ(requests, 1);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_EQ(Read(paths[0]), "video 1");
    // The address differs from the record, so a download is tried and answered with 404. The fail
    // callback runs and no path is reported.
    Await(FileUtils::GetVideoFromData("ann_9", Address("missing"), path, fail));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(Record("ann_9_URL"), Address("mp4"));
    EXPECT_EQ(Read(paths[0]), "video 1") << "a broken download leaves the older file whole";
    Await(FileUtils::GetVideoFromData("ann_9", Address("mp4", "2"), path, fail));
    EXPECT_EQ(Read(paths.back()), "video 2");

    std::vector<std::shared_ptr<const AudioClip>> clips;
    auto clip = [&](std::shared_ptr<const AudioClip> c) { clips.push_back(std::move(c)); };
    // The counter goes on from the video part, so the sounds are measured against this value.
    const int before = requests;
    Await(FileUtils::GetAudioFromData("jingle", Address("wav", "20"), clip, fail));
    Await(FileUtils::GetAudioFromData("jingle", Address("wav", "20"), clip, fail));
    EXPECT_EQ(requests, before + 1);
    ASSERT_EQ(clips.size(), 2u);
    // The second clip was decoded from the kept file: 80 + 20 frames, the same length as the
    // server sent.
    EXPECT_EQ(clips[1]->Frames(), 100u);
    EXPECT_EQ(Record("jingle_URL"), Address("wav", "20"));
    // Bytes that are no sound are refused and not kept.
    Await(FileUtils::GetAudioFromData("jingle", Address("mp4"), clip, fail));
    // The server answered with 200 this time, but the content could not be decoded as sound. That
    // counts as a failure just like a 404, and makes two with the video's.
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(Record("jingle_URL"), Address("wav", "20"));
}

TEST_F(FileUtilsTest, KeysAndNamesNeverBecomePathsAndEachFolderIsBounded) {
    int fails = 0;
    // These keys hold parent references or separators or are too long for a file name. Each must
    // be refused by all the entry points: video, picture, text writing and text reading.
    for (const std::string& key : std::vector<std::string>{"../escaped", "a/b", "..", "", std::string(300, 'k')}) {
        SCOPED_TRACE(key);
        Await(FileUtils::GetVideoFromData(key, Address("mp4"), {}, [&] { ++fails; }));
        EXPECT_EQ(Await(FileUtils::GetSpriteFromData(key, 3, 2, Address("png"))), nullptr);
        FileUtils::WriteData("x", key);
        EXPECT_EQ(FileUtils::ReadTextData(key), std::nullopt);
    }
    // One failure for each of the five keys, from the video call. The request count of zero shows
    // that a key is checked before anything is sent.
    EXPECT_EQ(fails, 5);
    EXPECT_EQ(requests, 0);
    // The first key would have landed beside the data folder had it been joined to the path as it
    // stands.
    EXPECT_FALSE(std::filesystem::exists(world.data.path.parent_path() / "escaped"));

    // A key that names a file of the game is only a key.
    FileUtils::WriteData("kept", "device-id");
    // Videos are kept in a folder of their own, so a video with the same key as a text file does
    // not overwrite it.
    Await(FileUtils::GetVideoFromData("device-id", Address("mp4")));
    EXPECT_EQ(FileUtils::ReadTextData("device-id"), "kept");

    // Nine different keys, more than the folder may hold, so older videos have to make room while
    // the latest one stays.
    for (int i = 0; i < 9; ++i) Await(FileUtils::GetVideoFromData("v" + std::to_string(i), Address("mp4", std::to_string(i))));
    size_t videos = 0;
    // Only regular files are counted, each adding 1 through the conversion from bool.
    for (const auto& entry : std::filesystem::directory_iterator(world.data.path / "videos")) videos += entry.is_regular_file();
    EXPECT_LE(videos, 6u);
    EXPECT_TRUE(std::filesystem::exists(*FileUtils::VideoPath("v8")));
}

// A missing file reads as no value, which callers can tell apart from a file that is there but has
// nothing in it.
TEST_F(FileUtilsTest, TextFilesAreReplacedWholeAndAMissingOneReadsAsNone) {
    EXPECT_EQ(FileUtils::ReadTextData("SeenDeveloperAnnouncements"), std::nullopt);
    FileUtils::WriteData(R"(["a"])", "SeenDeveloperAnnouncements");
    // The second write replaces the first and does not append to it, so the file read back is a
    // single JSON list.
    FileUtils::WriteData(R"(["a","b"])", "SeenDeveloperAnnouncements");
    EXPECT_EQ(FileUtils::ReadTextData("SeenDeveloperAnnouncements"), R"(["a","b"])");
    EXPECT_TRUE(std::filesystem::exists(world.data.path / "SeenDeveloperAnnouncements"));
}

}  // namespace
