/*
 * Turns keys into sprites, audio clips, file text and built object trees. The asynchronous calls
 * hand their work to Start, which posts it to the main loop, or runs it at once when there is no
 * loop; the blocking calls wait on the same handle, so both share one path. A load ends in
 * state.Finish with a result, or with a non-empty error that has been logged first. Sprites are
 * shared through a map that counts handles, while clips are decoded anew and templates are built
 * anew. A release action has to be set before Finish, whose listeners may release the handle
 * straight away.
 */
#include "engine/assets/AssetCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/Console.h"
#include "engine/JsonNumber.h"
#include "engine/Scene.h"
#include "engine/assets/PngSize.h"

namespace {
// Returns a reference, so the constructor and destructor can assign the current catalogue through
// it.
AssetCatalogue*& Installed() {
    static AssetCatalogue* current = nullptr;
    return current;
}
}  // namespace

// Remembers the catalogue that was current before this one, read before the body replaces it, so
// nested catalogues can hand back in reverse order.
AssetCatalogue::AssetCatalogue(std::filesystem::path root) : root(std::move(root)), previous(Installed()) {
    Installed() = this;
}

AssetCatalogue::~AssetCatalogue() {
    // Restores the previous catalogue only while this one is still current; one installed later
    // stays in place.
    if (Installed() == this) Installed() = previous;
}

AssetCatalogue* AssetCatalogue::Current() { return Installed(); }

std::filesystem::path AssetCatalogue::DefaultRoot() {
    // A variable that is set but empty counts as unset, here and for the next one.
    if (const char* dir = std::getenv("PEMTAR_ASSETS_DIR"); dir && *dir) return dir;
    if (const char* source = std::getenv("PEMTAR_SOURCE_DIR"); source && *source) {
        return std::filesystem::path(source) / "assets";
    }
    return "assets";
}

bool AssetCatalogue::IsSafeKey(std::string_view key, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (key.empty()) return refuse("the key is empty");
    if (key.front() == '/') return refuse("the key is an absolute path");
    if (key.find('\\') != std::string_view::npos) return refuse("the key holds a backslash");
    if (key.find('\0') != std::string_view::npos) return refuse("the key holds a NUL byte");
    size_t start = 0;
    // The bound is <= so that an empty last part is seen too: for "a/" the second pass starts at
    // 2, equal to the size, finds an empty part and refuses the key. "Avatars/Avatar_01" passes
    // with two parts, and start then moves beyond the end.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        auto part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return refuse("the key has an empty, \".\" or \"..\" part");
        start = end + 1;
    }
    return true;
}

std::filesystem::path AssetCatalogue::PathOf(std::string_view folder, std::string_view key,
                                             std::string_view extension) const {
    // Does no checking itself: callers run IsSafeKey first, since joining an absolute key would
    // discard the root. The extension is appended as text, so a dot inside a key is kept.
    return root / folder / (std::string(key) + std::string(extension));
}

void AssetCatalogue::Fail(const std::string& what) { Console::Error("Asset catalogue: " + what); }

// On failure it fills only `error` and leaves logging to the caller. An existing but empty file is
// a success with empty text.
bool AssetCatalogue::ReadKeyFile(std::string_view kind, std::string_view folder, const std::string& key,
                                 std::string_view extension, std::string& text, std::string& error) const {
    std::string why;
    if (!IsSafeKey(key, &why)) {
        error = std::string(kind) + " key \"" + key + "\" refused: " + why;
        return false;
    }
    auto path = PathOf(folder, key, extension);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "no " + std::string(kind) + " under the key \"" + key + "\" (looked for " + path.string() + ")";
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// --- sprites

AssetHandle<Sprite> AssetCatalogue::LoadSpriteAsync(const std::string& key) {
    auto handle = Start<std::shared_ptr<const Sprite>>(
        key, [this](detail::AssetLoadState<std::shared_ptr<const Sprite>>& state) { LoadSpriteNow(state); });
    return handle;
}

std::shared_ptr<const Sprite> AssetCatalogue::LoadSprite(const std::string& key) {
    auto handle = LoadSpriteAsync(key);
    auto sprite = handle.WaitForCompletion();
    // The local copy keeps the sprite alive through the release, so the cache entry's weak pointer
    // still finds it while the caller holds on.
    handle.Release();
    return sprite;
}

size_t AssetCatalogue::CachedSpriteCount() const {
    return static_cast<size_t>(std::count_if(sprites.begin(), sprites.end(), [](const auto& entry) {
        // Entries whose sprite has gone can linger until a later release sweeps them, so the map's
        // size would count too many.
        return entry.second.sprite || !entry.second.shared.expired();
    }));
}

// Nothing is cached and no release action is set: releasing the handle gives nothing back, and the
// clip lives as long as someone shares it.
AssetHandle<AudioClip> AssetCatalogue::LoadAudioClipAsync(const std::string& key) {
    return Start<std::shared_ptr<const AudioClip>>(key, [this](detail::AssetLoadState<std::shared_ptr<const AudioClip>>& state) {
        std::string why;
        if (!IsSafeKey(state.key, &why)) {
            std::string error = "audio clip key \"" + state.key + "\" refused: " + why;
            Fail(error);
            state.Finish(nullptr, error);
            return;
        }
        auto load = AudioClip::LoadWav(PathOf("sounds", state.key, ".wav").string());
        if (!load.Ok()) {
            std::string error = "no audio clip under the key \"" + state.key + "\": " + load.error;
            Fail(error);
            state.Finish(nullptr, error);
            return;
        }
        state.Finish(std::move(load.clip), {});
    });
}

std::shared_ptr<const AudioClip> AssetCatalogue::LoadAudioClip(const std::string& key) {
    auto handle = LoadAudioClipAsync(key);
    return handle.WaitForCompletion();
}

void AssetCatalogue::LoadSpriteNow(detail::AssetLoadState<std::shared_ptr<const Sprite>>& state) {
    const std::string& key = state.key;
    std::weak_ptr<bool> catalogueAlive = alive;
    // Shared ending for a cached and a freshly read sprite: counts one more handle and makes the
    // cache hold the sprite strongly. Two loads of one key give a count of 2, and need two
    // releases before the cache lets go.
    auto succeed = [&](std::shared_ptr<const Sprite> sprite) {
        auto& cached = sprites[key];
        cached.handles++;
        cached.sprite = sprite;
        cached.shared = sprite;
        // A handle may outlive the catalogue, so the action checks the weak `alive` token before
        // using `this`. It keeps its own copy of the key.
        state.release = [this, catalogueAlive, key] {
            if (!catalogueAlive.expired()) ReleaseSprite(key);
        };
        state.Finish(std::move(sprite), {});
    };
    if (auto it = sprites.find(key); it != sprites.end()) {
        // Released by every handle but still held somewhere: that one is shared, not read again.
        if (auto held = it->second.sprite ? it->second.sprite : it->second.shared.lock()) {
            succeed(std::move(held));
            return;
        }
        // The entry is dead; dropping it now means a failed read below leaves nothing behind for
        // this key.
        sprites.erase(it);
    }
    std::string why;
    if (!IsSafeKey(key, &why)) {
        std::string error = "sprite key \"" + key + "\" refused: " + why;
        Fail(error);
        state.Finish(nullptr, error);
        return;
    }
    auto path = PathOf("sprites", key, ".png");
    // Only the dimensions are needed here; the texture record is given the path and the size.
    auto size = ReadPngSize(path.string());
    if (!size) {
        std::string error = "no sprite under the key \"" + key + "\" (looked for " + path.string() +
                            (std::filesystem::exists(path) ? ", which is not a readable PNG)" : ")");
        Fail(error);
        state.Finish(nullptr, error);
        return;
    }
    auto texture = std::make_shared<Texture2D>(Texture2D{path.string(), size->width, size->height});
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    SpriteBorder border;
    auto settingsPath = PathOf("sprites", key, ".json");
    // The settings file is optional: when it cannot be opened, the centre pivot, 100 pixels per
    // unit and the default border stand without a warning.
    if (std::ifstream settingsFile(settingsPath); settingsFile) {
        try {
            auto settings = nlohmann::json::parse(settingsFile);
            if (auto p = settings.find("pivot"); p != settings.end()) pivot = {JsonNumberAs<float>(p->at(0), "pivot"), JsonNumberAs<float>(p->at(1), "pivot")};
            pixelsPerUnit = JsonValueOr(settings, "pixelsPerUnit", pixelsPerUnit);
            if (auto b = settings.find("border"); b != settings.end()) {
                border = {JsonNumberAs<float>(b->at(0), "border"), JsonNumberAs<float>(b->at(1), "border"),
                          JsonNumberAs<float>(b->at(2), "border"), JsonNumberAs<float>(b->at(3), "border")};
            }
        } catch (const std::exception& e) {
            // The picture itself is fine; a bad settings file keeps the defaults and says so.
            Console::Warning("Asset catalogue: the settings of sprite \"" + key + "\" (" + settingsPath.string() +
                             ") are unreadable, defaults used: " + e.what());
        }
    }
    auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(size->width), static_cast<float>(size->height)),
                                 pivot, pixelsPerUnit, border, key);
    succeed(std::move(sprite));
}

void AssetCatalogue::ReleaseSprite(const std::string& key) {
    auto it = sprites.find(key);
    // The decrement happens inside the test: going from 2 to 1 returns here, and 1 to 0 goes on to
    // let the sprite go.
    if (it == sprites.end() || --it->second.handles > 0) return;
    // No handle is out: the cache lets go, and the sprite lives on only in its holders.
    it->second.handles = 0;
    it->second.sprite.reset();
    // Sweeps the whole map, not just this key. The entry released now stays if its sprite is still
    // held, for instance by the result in the load's own state.
    std::erase_if(sprites, [](const auto& entry) { return !entry.second.sprite && entry.second.shared.expired(); });
}

// --- templates

void AssetCatalogue::RegisterTemplate(std::string key, TemplateBuilder builder) {
    if (templates.contains(key)) Console::Warning("Asset catalogue: template \"" + key + "\" registered again; replaced");
    templates[std::move(key)] = std::move(builder);
}

// A key registered with an empty builder counts as none: a build without that template.
bool AssetCatalogue::HasTemplate(std::string_view key) const {
    auto it = templates.find(key);
    return it != templates.end() && it->second;
}

InstanceHandle AssetCatalogue::InstantiateAsync(const std::string& key, GameObject* parent) {
    // The build may run in a later phase, when the parent could be gone, so only a weak handle is
    // kept. `parentGiven` tells a destroyed parent from one that was never passed, since both read
    // as null by then.
    WeakRef<GameObject> parentRef(parent);
    bool parentGiven = parent != nullptr;
    return Start<WeakRef<GameObject>>(key, [this, parentRef, parentGiven](detail::AssetLoadState<WeakRef<GameObject>>& state) {
        InstantiateNow(state, parentRef, parentGiven);
    });
}

// Dropping the handle without releasing it leaves the instance alive; only Release would destroy
// it.
GameObject* AssetCatalogue::Instantiate(const std::string& key, GameObject* parent) {
    auto handle = InstantiateAsync(key, parent);
    return handle.WaitForCompletion().Get();
}

void AssetCatalogue::InstantiateNow(detail::AssetLoadState<WeakRef<GameObject>>& state, WeakRef<GameObject> parent,
                                    bool parentGiven) {
    auto fail = [&](std::string error) {
        Fail(error);
        state.Finish({}, std::move(error));
    };
    auto it = templates.find(state.key);
    if (it == templates.end() || !it->second) return fail("no template under the key \"" + state.key + "\"");
    // Without this test a destroyed parent would look like none, and the instance would become a
    // root of the current scene.
    if (parentGiven && !parent) return fail("the parent of \"" + state.key + "\" was destroyed before it loaded");
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    if (!scene) return fail("no scene to build \"" + state.key + "\" in");

    // Copied because registering the same key during the build would replace the function while it
    // runs.
    TemplateBuilder builder = it->second;  // a builder may register templates itself
    // Declared outside the try so that the handler can destroy a half-built tree; it is still null
    // when creating the object itself threw.
    GameObject* instance = nullptr;
    try {
        // The batch ends with the try block, so creation is no longer held back when Finish wakes
        // the listeners, or when the handler destroys the instance.
        auto batch = scene->DeferCreation();
        instance = &scene->CreateObject(state.key + "(Clone)", parent.Get());
        builder(*instance);
    } catch (const std::exception& e) {
        if (instance) instance->Destroy();
        return fail("template \"" + state.key + "\" failed to build: " + e.what());
    }
    WeakRef<GameObject> result(instance);
    // Holds the instance weakly, so a release after the object was destroyed elsewhere does
    // nothing.
    state.release = [result] {
        if (auto* object = result.Get()) object->Destroy();
    };
    state.Finish(result, {});
}
