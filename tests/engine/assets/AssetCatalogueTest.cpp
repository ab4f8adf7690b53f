/*
 * Exercises the asset catalogue against a throwaway folder of small hand-made files: sprites, JSON
 * records, sounds and code-built templates. Each test gets its own folder, loop, scene and
 * catalogue, so what one test caches or logs can't reach the next. Async calls hand back a handle
 * at once, and the work waits until the loop runs a frame or someone waits on the handle, so the
 * order of RunFrame, WaitForCompletion and Release is what many tests are about. Failures are
 * checked twice, by the handle's status and error text and by what reaches the console.
 */
#include "engine/assets/AssetCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/Console.h"
#include "engine/Scene.h"
#include "engine/assets/PngSize.h"

namespace {

// The first 24 bytes of a PNG of the given size: all the catalogue reads of a sprite file.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The explicit length of 16 is needed because the literal holds zero bytes, and a plain C
    // string constructor would stop at the first. It covers the 8-byte signature, a big-endian
    // chunk length of 13 and the chunk type.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height}) {
        // PNG stores numbers with the highest byte first, so a width of 64 becomes 00 00 00 40.
        // Two sides of four bytes bring the 16 bytes to 24.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    return bytes;
}

struct Record {
    std::string title;
    int count = 0;
};
// The JSON library finds this by argument-dependent lookup, so it must stay in the same namespace
// as Record. Both at() and get_to() throw, on an absent field and on a value of the wrong type,
// which is how WrongType.json with its numeric title becomes a failed load.
void from_json(const nlohmann::json& j, Record& r) {
    j.at("title").get_to(r.title);
    j.at("count").get_to(r.count);
}

// Members are built before the constructor body runs, so the catalogue receives its root path
// before the folder is wiped and filled. Files therefore have to be found when a key is asked for,
// and a test may add more of them later. The files include deliberate failures: a picture that is
// no PNG, settings that don't parse, a truncated record and one with a mistyped field.
class AssetCatalogueTest : public ::testing::Test {
protected:
    AssetCatalogueTest() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sprites" / "Avatars");
        std::filesystem::create_directories(root / "data");
        Write("sprites/Coin.png", PngHeader(64, 32));
        Write("sprites/Avatars/Apple.png", PngHeader(10, 10));
        Write("sprites/Line.png", PngHeader(100, 20));
        Write("sprites/Line.json", R"({"pivot": [0, 0.4], "pixelsPerUnit": 50})");
        Write("sprites/Broken.png", "not a png at all, but long enough to hold a header");
        Write("sprites/BadSettings.png", PngHeader(8, 8));
        Write("sprites/BadSettings.json", "{ pivot: ");
        Write("data/Config_8x8.json", R"({"title": "board", "count": 8})");
        Write("data/Truncated.json", R"({"title": "bo)");
        Write("data/WrongType.json", R"({"title": 3, "count": 8})");
    }
    ~AssetCatalogueTest() override { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& content) {
        // Binary mode keeps the line-ending bytes inside the PNG signature unchanged on every
        // platform. The temporary stream closes at the end of the statement, so the file is
        // complete before the next line. A stream creates no folders, so the parent must exist
        // already.
        std::ofstream(root / relative, std::ios::binary) << content;
    }

    // The process id and test name keep test processes that run side by side out of each other's
    // folder. current_test_info() is set only while a test runs, which holds here because the
    // fixture is built for one test at a time.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("pemtar-assets-" + std::to_string(::getpid()) + "-" +
                                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The scene refers to this loop, so the loop is declared first and destroyed after it.
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    AssetCatalogue catalogue{root};
};

class Marker : public Component {
public:
    // The -1 tells "OnCreated never ran" apart from "ran with no children", which would give 0.
    int childrenAtCreation = -1;
    std::string label;  // editor-set: the builder writes it
    std::string labelAtCreation;

protected:
    void OnCreated() override {
        childrenAtCreation = static_cast<int>(GetGameObject().ChildCount());
        labelAtCreation = label;
    }
};

}  // namespace

TEST(PngSizeTest, ReadsTheHeaderAndRefusesWhatIsNotAPng) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // Each refused case changes one thing in an accepted header. 23 bytes is one short of the 24
    // needed, and byte 12 is the first letter of the chunk type, after 8 signature bytes and 4
    // length bytes.
    const Case cases[] = {
        {"a header", PngHeader(3, 7), true},
        {"too short", PngHeader(3, 7).substr(0, 23), false},
        {"a zero side", PngHeader(0, 7), false},
        {"an absurd side", PngHeader(1u << 31, 7), false},
        {"another chunk first", [] { auto b = PngHeader(3, 7); b[12] = 'X'; return b; }(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = ParsePngSize(c.bytes);
        EXPECT_EQ(size.has_value(), c.ok);
        if (size) {
            // One comparison checks both sides and their order: 3 * 10 + 7 is 37, while swapped
            // sides would give 73.
            EXPECT_EQ(size->width * 10 + size->height, 37);
        }
    }
}

TEST_F(AssetCatalogueTest, ASpriteIsLoadedOnceAndSharedWhileHeld) {
    auto first = catalogue.LoadSprite("Coin");
    auto second = catalogue.LoadSprite("Coin");
    ASSERT_TRUE(first);
    // Equal pointers prove sharing, since two separate reads of the file would give two objects.
    // Both handles stay in scope so that the count of 1 below refers to a sprite still held.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->TextureRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(first->NormalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(first->Name(), "Coin");
    EXPECT_EQ(catalogue.CachedSpriteCount(), 1u);
    EXPECT_NE(catalogue.LoadSprite("Avatars/Apple"), nullptr) << "a key may name a subfolder";
}

TEST_F(AssetCatalogueTest, SpriteSettingsGivePivotAndScaleAndABadSettingsFileKeepsDefaults) {
    auto line = catalogue.LoadSprite("Line");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->NormalizedPivot(), Vector2(0, 0.4f));
    // The picture is 100 by 20 pixels at 50 pixels per unit, so it measures 100 / 50 = 2 by 20 /
    // 50 = 0.4 units.
    EXPECT_EQ(line->WorldSize(), Vector2(2, 0.4f));
    ConsoleCapture console;
    auto bad = catalogue.LoadSprite("BadSettings");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->NormalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_TRUE(console.Contains("BadSettings"));
}

TEST_F(AssetCatalogueTest, AMissingOrUnsafeSpriteKeyFailsLoudly) {
    struct Case {
        const char* name;
        std::string key;
        std::string errorFragment;
    };
    // The keys fail at different stages: some are well formed but have no file, one has a file
    // that doesn't parse, and the rest are refused for their form alone. "coin" must miss although
    // Coin.png exists, even where the file system ignores case.
    const Case cases[] = {
        {"missing", "CRC", "no sprite under the key \"CRC\""},
        {"another case is another key", "coin", "no sprite under the key \"coin\""},
        {"not a PNG", "Broken", "not a readable PNG"},
        {"leaves the folder", "../data/Config_8x8", "refused"},
        {"absolute", "/etc/passwd", "refused"},
        {"empty part", "Avatars//Apple", "refused"},
        {"backslash", "Avatars\\Apple", "refused"},
        {"empty", "", "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case lets the check below demand exactly one line per failed
        // load.
        ConsoleCapture console;
        auto handle = catalogue.LoadSpriteAsync(c.key);
        EXPECT_EQ(handle.WaitForCompletion(), nullptr);
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_NE(handle.Error().find(c.errorFragment), std::string::npos) << handle.Error();
        ASSERT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(console.Lines()[0].channel, ConsoleChannel::Error);
    }
    EXPECT_EQ(catalogue.CachedSpriteCount(), 0u);
}

TEST_F(AssetCatalogueTest, AnAsyncLoadCompletesOnTheLoopAndWaitingRunsItAtOnce) {
    auto later = catalogue.LoadSpriteAsync("Coin");
    int completions = 0;
    later.OnCompleted([&] { ++completions; });
    // Loading must not finish inside the call, or a caller could not attach a listener before
    // completion. The frame below is what runs the posted work.
    EXPECT_FALSE(later.IsDone());
    loop.RunFrame();
    EXPECT_TRUE(later.IsDone());
    EXPECT_EQ(later.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(completions, 1);
    later.OnCompleted([&] { ++completions; });
    EXPECT_EQ(completions, 2) << "a listener added after completion runs at once";

    auto now = catalogue.LoadSpriteAsync("Line");
    // Waiting does the load on the spot, although its posted work is still queued in the loop.
    EXPECT_NE(now.WaitForCompletion(), nullptr);
    loop.RunFrame();  // the posted load finds nothing left to do
    EXPECT_EQ(now.Status(), AsyncOperationStatus::Succeeded);
}

TEST_F(AssetCatalogueTest, AnAwaitedLoadGivesTheSpriteAndAReleasedPendingLoadWakesItsWaiter) {
    auto handle = catalogue.LoadSpriteAsync("Coin");
    auto task = handle.ToTask();
    loop.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), handle.Result());

    auto pending = catalogue.LoadSpriteAsync("Line");
    auto waiting = pending.ToTask();
    // No frame runs between the request and the release, so the release itself has to complete the
    // task. Otherwise a coroutine awaiting a dropped load would stay suspended.
    pending.Release();
    EXPECT_FALSE(pending.IsValid());
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.GetResult(), nullptr);
    EXPECT_EQ(pending.Status(), AsyncOperationStatus::Failed);
}

TEST_F(AssetCatalogueTest, ReleasingEveryHandleFreesASpriteOnlyOnceNothingHoldsIt) {
    std::shared_ptr<const Sprite> sprite;
    {
        auto a = catalogue.LoadSpriteAsync("Coin");
        auto b = catalogue.LoadSpriteAsync("Coin");
        sprite = a.WaitForCompletion();
        b.WaitForCompletion();
        a.Release();
        // A repeated release has to be harmless, because b still has its own claim on the same
        // sprite.
        a.Release();  // twice is once
        b.Release();
    }
    EXPECT_EQ(sprite->Name(), "Coin") << "a holder keeps its sprite";
    EXPECT_EQ(catalogue.CachedSpriteCount(), 1u) << "held, so not freed";
    // The temporary result is gone at the end of this statement, so `sprite` is again the last
    // holder and the reset below can free it.
    EXPECT_EQ(catalogue.LoadSprite("Coin").get(), sprite.get()) << "a sprite still held is shared, not read twice";

    std::weak_ptr<const Sprite> freed = sprite;
    sprite.reset();
    EXPECT_TRUE(freed.expired()) << "nothing holds it any more";
    EXPECT_EQ(catalogue.CachedSpriteCount(), 0u);
    auto again = catalogue.LoadSprite("Coin");
    ASSERT_NE(again, nullptr) << "a freed sprite is read again when asked for";
    EXPECT_EQ(again->Name(), "Coin");
}

TEST_F(AssetCatalogueTest, ALoadWithoutAHandleHoldsNothingOfItsOwn) {
    auto sprite = catalogue.LoadSprite("Coin");
    std::weak_ptr<const Sprite> loaded = sprite;
    // Repeated sync loads must add no hidden reference. If one did, the single reset below would
    // not be enough to expire the sprite.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(catalogue.LoadSprite("Coin").get(), sprite.get());
    sprite.reset();
    EXPECT_TRUE(loaded.expired()) << "the catalogue keeps no sprite that only sync loads asked for";
    EXPECT_EQ(catalogue.CachedSpriteCount(), 0u);
}

TEST_F(AssetCatalogueTest, DataAssetsAreReadIntoTypedRecordsOrFailWithTheReason) {
    auto config = catalogue.LoadDataAsync<Record>("Config_8x8");
    ASSERT_TRUE(config.WaitForCompletion());
    EXPECT_EQ(config.Result()->title, "board");
    EXPECT_EQ(config.Result()->count, 8);
    // `config` still holds the first record, so a second one can't be placed at the same address
    // and different results really mean two reads.
    EXPECT_NE(catalogue.LoadDataAsync<Record>("Config_8x8").WaitForCompletion(), config.Result())
        << "data assets are not cached";

    struct Case {
        const char* name;
        const char* key;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"missing", "Config_9x9", "no data asset under the key \"Config_9x9\""},
        {"cut short", "Truncated", "could not be read"},
        {"a field of the wrong type", "WrongType", "could not be read"},
        {"outside the folder", "../sprites/Line", "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        auto handle = catalogue.LoadDataAsync<Record>(c.key);
        EXPECT_EQ(handle.WaitForCompletion(), nullptr);
        EXPECT_NE(handle.Error().find(c.errorFragment), std::string::npos) << handle.Error();
        EXPECT_EQ(console.Lines().size(), 1u);
    }
}

TEST_F(AssetCatalogueTest, ATemplateBuildsItsTreeBeforeItsComponentsAreCreated) {
    // The marker is added before either child exists and gets its label last. Seeing 2 children
    // and the label in OnCreated therefore proves that the callback waits for the whole builder to
    // return.
    catalogue.RegisterTemplate("Popup_Message", [](GameObject& root) {
        auto& marker = root.AddComponent<Marker>();
        root.CreateChild("Title");
        root.CreateChild("OkButton");
        marker.label = "editor-set";
    });
    auto& canvas = scene.CreateObject("Canvas");
    GameObject* instance = catalogue.Instantiate("Popup_Message", &canvas);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Name(), "Popup_Message(Clone)");
    EXPECT_EQ(instance->Parent(), &canvas);
    auto* marker = instance->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->childrenAtCreation, 2);
    EXPECT_EQ(marker->labelAtCreation, "editor-set");
}

TEST_F(AssetCatalogueTest, AsyncInstancesArriveOnTheLoopAndReleasingDestroysThem) {
    catalogue.RegisterTemplate("Panel_Main", [](GameObject& root) { root.CreateChild("Tabs"); });
    auto handle = catalogue.InstantiateAsync("Panel_Main");
    EXPECT_EQ(scene.RootCount(), 0u);
    loop.RunFrame();
    ASSERT_TRUE(handle.Result());
    EXPECT_EQ(scene.Find("Panel_Main(Clone)/Tabs")->Name(), "Tabs");
    handle.Release();
    // Destruction is deferred, so the release takes visible effect only after a frame has run.
    loop.RunFrame();
    EXPECT_FALSE(handle.Result()) << "the instance is gone at the end of the frame";
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(AssetCatalogueTest, AMissingTemplateOrAFailingBuilderLeavesNothingBehind) {
    catalogue.RegisterTemplate("Popup_Broken", [](GameObject& root) {
        // A child is created before the throw so that there is a half-built tree to clean up. The
        // exception's text must end up in the handle's error.
        root.CreateChild("Half");
        throw std::runtime_error("no title text");
    });
    ConsoleCapture console;
    EXPECT_EQ(catalogue.Instantiate("Popup_Unknown"), nullptr);
    EXPECT_TRUE(console.Contains("no template under the key \"Popup_Unknown\""));
    auto broken = catalogue.InstantiateAsync("Popup_Broken");
    EXPECT_FALSE(broken.WaitForCompletion());
    EXPECT_NE(broken.Error().find("no title text"), std::string::npos);
    loop.RunFrame();
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(AssetCatalogueTest, AnInstanceWhoseParentWentWhileItWaitedIsNotBuilt) {
    catalogue.RegisterTemplate("Panel_Main", [](GameObject&) {});
    auto& canvas = scene.CreateObject("Canvas");
    auto handle = catalogue.InstantiateAsync("Panel_Main", &canvas);
    canvas.Destroy();
    // Flushing here makes the parent disappear before the frame that would build the instance, so
    // the queued request meets a parent that no longer exists.
    scene.FlushDestroys();
    ConsoleCapture console;
    loop.RunFrame();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(scene.RootCount(), 0u) << "not built as a root in its place";
}

namespace {

// A mono 16-bit WAV file holding `samples`.
std::string Wav(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
    // WAV fields are little-endian, the reverse of PngHeader: a rate of 22050 (0x5622) is written
    // as 22 56 00 00.
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string out = "RIFF";
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. Four samples add 8, giving 44.
    le(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, 1, 2);  // mono
    le(out, rate, 4);
    // Bytes per second: one channel of two bytes per sample, so 22050 gives 44100. The next field
    // is the 2 bytes of one frame.
    le(out, rate * 2, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out += "data";
    le(out, dataBytes, 4);
    for (int16_t s : samples) le(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace

TEST_F(AssetCatalogueTest, AudioClipsLoadFromTheSoundsFolderOrFailLoudly) {
    std::filesystem::create_directories(root / "sounds");
    Write("sounds/POP.wav", Wav({0, 1000, -1000, 0}));
    Write("sounds/Noise.wav", "RIFF but not really a wave file");

    auto clip = catalogue.LoadAudioClip("POP");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 4u);
    EXPECT_EQ(clip->Frequency(), 22050);

    // "../sounds/POP" leads back to a real file and must still fail, since a key may not step out
    // of its folder even to return.
    for (const std::string key : {"pop", "Noise", "../sounds/POP", ""}) {
        SCOPED_TRACE(key);
        ConsoleCapture console;
        auto handle = catalogue.LoadAudioClipAsync(key);
        EXPECT_EQ(handle.WaitForCompletion(), nullptr);
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_FALSE(handle.Error().empty());
        EXPECT_TRUE(console.Contains("Asset catalogue"));
    }
}

namespace {
// The handle is taken by value so that the coroutine keeps its own copy across the suspension,
// whatever the caller does with the original.
Task<bool> AwaitSprite(AssetHandle<Sprite> handle) {
    auto sprite = co_await handle.ToTask();
    co_return sprite != nullptr;
}
}  // namespace

TEST_F(AssetCatalogueTest, ALoadStillQueuedWhenItsLoopGoesFailsAndWakesItsWaiter) {
    Task<bool> waiting;
    AssetHandle<Sprite> handle;
    {
        // The catalogue is never told which loop to use, so the inner one has to become current
        // for this load to be queued on it. Leaving the block destroys that loop without a single
        // frame, and the queued load must then fail instead of leaving the coroutine suspended.
        MainLoop inner{std::make_unique<VirtualClock>()};
        handle = catalogue.LoadSpriteAsync("Coin");
        waiting = AwaitSprite(handle);
        EXPECT_FALSE(waiting.IsCompleted());
    }
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_FALSE(waiting.GetResult());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
}
