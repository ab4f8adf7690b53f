#pragma once
// The asset catalogue: everything the game loads by key.
//   sprites      assets/sprites/<key>.png, with an optional <key>.json beside it giving "pivot"
//                [x, y] (fractions, default the centre), "pixelsPerUnit" (default 100) and
//                "border" [left, bottom, right, top] (nine-slice pixels). Loaded once and shared
//                while anything holds them (a handle, or the sprite itself); one that nothing
//                holds any more is freed and read again when next asked for.
//   data assets  assets/data/<key>.json, read into a typed record through nlohmann::json's
//                from_json for that type.
//   audio clips  assets/sounds/<key>.wav, decoded on each load (sources share the clip).
//   templates    object trees built in C++ by a builder registered under the key (a class
//                name); an instance is named key + "(Clone)".
// Keys are exact, case-sensitive texts. A key may name a subfolder ("Avatars/Avatar_01") but
// never leaves the asset folder: empty, "." and ".." parts, backslashes and absolute paths are
// refused. A key the catalogue does not hold fails the load with an error naming the key and
// the file it looked for, and the catalogue logs it: never a silent blank.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/WeakRef.h"
#include "engine/assets/AssetHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/world/Sprite.h"

template <typename T>
using AssetHandle = AsyncHandle<std::shared_ptr<const T>>;
using InstanceHandle = AsyncHandle<WeakRef<GameObject>>;

// Builds a template's object tree under `root` and sets its editor-set fields. The catalogue
// holds creation (CreationBatch) until it returns, so OnCreated sees a finished tree.
using TemplateBuilder = std::function<void(GameObject& root)>;

class AssetCatalogue {
public:
    // `root` holds sprites/, data/ and sounds/. Installs itself as Current() for its lifetime.
    explicit AssetCatalogue(std::filesystem::path root);
    ~AssetCatalogue();
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;

    [[nodiscard]] static AssetCatalogue* Current();
    // $PEMTAR_ASSETS_DIR, else $PEMTAR_SOURCE_DIR/assets, else ./assets.
    [[nodiscard]] static std::filesystem::path DefaultRoot();
    const std::filesystem::path& Root() const { return root; }

    // False, with the reason in `why`, for a key that may not become a path.
    [[nodiscard]] static bool IsSafeKey(std::string_view key, std::string* why = nullptr);

    // --- sprites
    [[nodiscard]] AssetHandle<Sprite> LoadSpriteAsync(const std::string& key);
    // Loads now; null (and a logged error) when the key is missing. Holds no handle: the sprite
    // stays shared while the caller keeps it.
    [[nodiscard]] std::shared_ptr<const Sprite> LoadSprite(const std::string& key);
    // The sprites that something still holds.
    [[nodiscard]] size_t CachedSpriteCount() const;

    // --- data assets
    template <typename T>
    [[nodiscard]] AssetHandle<T> LoadDataAsync(const std::string& key);

    // --- audio clips
    [[nodiscard]] AssetHandle<AudioClip> LoadAudioClipAsync(const std::string& key);
    // Loads now; null (and a logged error) when the key is missing or the file is no WAV we read.
    [[nodiscard]] std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& key);

    // --- templates
    void RegisterTemplate(std::string key, TemplateBuilder builder);
    [[nodiscard]] bool HasTemplate(std::string_view key) const;
    // Builds an instance under `parent` (null: a root of the current scene) in the next Tasks
    // phase, or at once when waited for.
    [[nodiscard]] InstanceHandle InstantiateAsync(const std::string& key, GameObject* parent = nullptr);
    // Builds an instance now; null (and a logged error) when the key has no builder or the
    // builder failed.
    GameObject* Instantiate(const std::string& key, GameObject* parent = nullptr);

    // The file a key of `folder` ("sprites", "data", "sounds") names, with that extension.
    [[nodiscard]] std::filesystem::path PathOf(std::string_view folder, std::string_view key,
                                               std::string_view extension) const;

private:
    template <typename R>
    AsyncHandle<R> Start(const std::string& key, std::function<void(detail::AssetLoadState<R>&)> load);
    static void Fail(const std::string& what);
    void LoadSpriteNow(detail::AssetLoadState<std::shared_ptr<const Sprite>>& state);
    void ReleaseSprite(const std::string& key);
    void InstantiateNow(detail::AssetLoadState<WeakRef<GameObject>>& state, WeakRef<GameObject> parent,
                        bool parentGiven);
    // The whole text of a file under a folder, or an error naming the key and the path.
    bool ReadKeyFile(std::string_view kind, std::string_view folder, const std::string& key,
                     std::string_view extension, std::string& text, std::string& error) const;

    struct CachedSprite {
        std::shared_ptr<const Sprite> sprite;  // kept while a handle is out
        std::weak_ptr<const Sprite> shared;    // the one every holder has
        int handles = 0;
    };

    std::filesystem::path root;
    AssetCatalogue* previous;
    std::map<std::string, CachedSprite, std::less<>> sprites;
    std::map<std::string, TemplateBuilder, std::less<>> templates;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

template <typename R>
AsyncHandle<R> AssetCatalogue::Start(const std::string& key, std::function<void(detail::AssetLoadState<R>&)> load) {
    auto state = std::make_shared<detail::AssetLoadState<R>>();
    state->key = key;
    std::weak_ptr<detail::AssetLoadState<R>> weak = state;
    std::weak_ptr<bool> catalogueAlive = alive;
    state->run = [weak, catalogueAlive, load = std::move(load)] {
        auto s = weak.lock();
        if (!s) return;
        if (catalogueAlive.expired()) {
            s->Finish(R{}, "the asset catalogue was closed before \"" + s->key + "\" loaded");
            return;
        }
        load(*s);
    };
    if (auto* loop = MainLoop::Current()) {
        // Should the loop go before this runs, the load fails, so whoever awaits it wakes
        // instead of waiting for good.
        struct Pending {
            explicit Pending(std::weak_ptr<detail::AssetLoadState<R>> s) : state(std::move(s)) {}
            std::weak_ptr<detail::AssetLoadState<R>> state;
            Pending(const Pending&) = delete;
            Pending& operator=(const Pending&) = delete;
            ~Pending() {
                auto s = state.lock();
                if (s && s->status == AsyncOperationStatus::None) {
                    s->Finish(R{}, "the main loop ended before \"" + s->key + "\" loaded");
                }
            }
        };
        auto pending = std::make_shared<Pending>(weak);
        loop->Post([weak, pending] {
            if (auto s = weak.lock()) s->RunNow();
        });
    } else {
        state->RunNow();
    }
    return AsyncHandle<R>(state);
}

template <typename T>
AssetHandle<T> AssetCatalogue::LoadDataAsync(const std::string& key) {
    return Start<std::shared_ptr<const T>>(key, [this](detail::AssetLoadState<std::shared_ptr<const T>>& state) {
        std::string text, error;
        if (!ReadKeyFile("data asset", "data", state.key, ".json", text, error)) {
            Fail(error);
            state.Finish(nullptr, error);
            return;
        }
        try {
            auto record = std::make_shared<T>(nlohmann::json::parse(text).get<T>());
            state.Finish(std::move(record), {});
        } catch (const std::exception& e) {
            error = "data asset \"" + state.key + "\" could not be read: " + e.what();
            Fail(error);
            state.Finish(nullptr, error);
        }
    });
}
