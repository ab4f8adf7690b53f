#pragma once
// Downloads kept in the data folder, fetched again only when their address changes, and small
// text files. Every cached item is known by a key the caller chooses and its address is kept in
// the stored settings: images under key + "URL", audio and video under key + "_URL". Files are
// named by us (a hash of the key), never by the key or the address, which may come from the
// server; each kind's folder holds a bounded number of files and a new download under a key
// replaces that key's file. Asynchronous operations run on the main loop; each callback may be
// absent.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"

class AudioClip;

class FileUtils {
public:
    using SpriteCallback = std::function<void(std::shared_ptr<const Sprite>)>;
    using TextureCallback = std::function<void(std::shared_ptr<const Texture2D>)>;
    using AudioCallback = std::function<void(std::shared_ptr<const AudioClip>)>;
    using PathCallback = std::function<void(const std::string&)>;
    using FailCallback = std::function<void()>;

    static constexpr size_t kMaxImageBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxAudioBytes = 16 * 1024 * 1024;
    static constexpr size_t kMaxVideoBytes = 48 * 1024 * 1024;
    static constexpr double kDownloadTimeoutSeconds = 30;

    // The image of `key`: from its file while the recorded address is `address`, else
    // downloaded, handed on and saved with the new address. None when the download failed (then
    // onComplete is not called).
    [[nodiscard]] static Task<std::shared_ptr<const Sprite>> GetSpriteFromData(std::string key, float width, float height,
                                                                              std::string address,
                                                                              SpriteCallback onComplete = {});
    // The image of `key` from its file only.
    [[nodiscard]] static std::shared_ptr<const Sprite> GetSpriteFromData(const std::string& key, float width, float height);
    [[nodiscard]] static Task<void> GetAudioFromData(std::string key, std::string address, AudioCallback onComplete = {},
                                                     FailCallback onFail = {});
    [[nodiscard]] static Task<void> GetVideoFromData(std::string key, std::string address, PathCallback onComplete = {},
                                                     FailCallback onFail = {});

    // A PNG or JPEG picture from `address`, kept in the downloads folder until saved under a key.
    [[nodiscard]] static Task<std::shared_ptr<const Texture2D>> DownloadTexture(std::string address,
                                                                               TextureCallback onSuccess = {},
                                                                               FailCallback onFail = {});
    [[nodiscard]] static Task<std::shared_ptr<const AudioClip>> DownloadAudio(std::string address, std::string key,
                                                                             AudioCallback onComplete = {},
                                                                             FailCallback onFail = {});
    [[nodiscard]] static Task<std::optional<std::string>> DownloadVideo(std::string address, std::string key,
                                                                       PathCallback onComplete = {},
                                                                       FailCallback onFail = {});
    [[nodiscard]] static Task<std::shared_ptr<const AudioClip>> LoadCachedAudio(std::string key,
                                                                               AudioCallback onComplete = {},
                                                                               FailCallback onFail = {});
    [[nodiscard]] static Task<std::optional<std::string>> LoadCachedVideo(std::string key, PathCallback onComplete = {},
                                                                         FailCallback onFail = {});

    // Copies the picture's file as the image of `key`; false (logged) when it could not.
    static bool SaveImage(const Texture2D& texture, const std::string& key);
    [[nodiscard]] static std::shared_ptr<const Texture2D> LoadImage(const std::string& key);
    static bool SaveAudioClip(std::string_view bytes, const std::string& key);
    // The sprite cut from the texture's lower-left corner, `width` by `height`, pivot in the middle.
    [[nodiscard]] static std::shared_ptr<const Sprite> SpriteOf(std::shared_ptr<const Texture2D> texture, float width,
                                                                float height);

    // Small text files of the data folder, by a name of our own (no folders). They never throw:
    // a failure is logged, and a read gives none.
    static void WriteData(const std::string& text, const std::string& fileName);
    [[nodiscard]] static std::optional<std::string> ReadTextData(const std::string& fileName);

    // A cache key or file name that could be taken for a path is refused. Keys never become
    // file names, but they do become stored-settings keys.
    [[nodiscard]] static bool IsAcceptableKey(std::string_view key);
    // Where the kinds' files are; none without a data folder.
    [[nodiscard]] static std::optional<std::filesystem::path> ImagePath(const std::string& key);
    [[nodiscard]] static std::optional<std::filesystem::path> AudioPath(const std::string& key);
    [[nodiscard]] static std::optional<std::filesystem::path> VideoPath(const std::string& key);
};
