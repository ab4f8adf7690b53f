/*
 * Keeps downloaded pictures, sounds and videos on disk under a caller's key, and reads and writes
 * small text files in the data folder. A request by key compares the address recorded in
 * StoredSettings with the one asked for; when they match and the file is usable it is served from
 * disk, otherwise it is downloaded, saved and its address recorded. The record is written last, so
 * a failed download or save leaves the old address standing. Pictures first land in a downloads
 * folder and are then copied to the key's own file, while sounds and videos are written straight
 * to theirs.
 */
#include "framework/files/FileUtils.h"

#include <algorithm>
#include <system_error>

#include "engine/LogText.h"
#include "engine/assets/ImageSize.h"
#include "engine/audio/AudioClip.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StoredSettings.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/core/GlobalLogger.h"
#include "framework/files/PictureFolder.h"
#include "framework/network/RequestHandler.h"

namespace {

// Downloads handed to callers stay until newer ones push them out; the cache's own are removed
// once saved as their key's picture.
constexpr size_t kDownloadsKept = 8;
constexpr size_t kPicturesKept = 64;
constexpr size_t kAudioKept = 16;
constexpr size_t kVideosKept = 6;

// The folder object is built on the first call and shared by all later ones, as are the three
// below.
const PictureFolder& Downloads() {
    static const PictureFolder folder("downloads", kDownloadsKept);
    return folder;
}
const PictureFolder& Pictures() {
    static const PictureFolder folder("pictures", kPicturesKept);
    return folder;
}
const PictureFolder& Sounds() {
    static const PictureFolder folder("audio", kAudioKept);
    return folder;
}
const PictureFolder& Videos() {
    static const PictureFolder folder("videos", kVideosKept);
    return folder;
}

// The hash turns any accepted key into 64 hex digits, so neither its length nor its characters
// reach the file name.
std::string AudioName(const std::string& key) { return GameExtensions::GetHashString(key) + ".wav"; }
std::string VideoName(const std::string& key) { return GameExtensions::GetHashString(key) + ".mp4"; }

// True means stop: the key is bad and has been logged. The path getters ask IsAcceptableKey
// themselves and stay silent.
bool Refused(const std::string& key) {
    if (FileUtils::IsAcceptableKey(key)) return false;
    GlobalLogger::LogError("file cache: refused the key \"" + key + "\"");
    return true;
}

// Call it only once the file is in place, since the record claims that the key's file came from
// this address. A failed save is logged and the caller carries on.
void Store(const std::string& recordKey, const std::string& address) {
    auto& settings = StoredSettings::Shared();
    settings.SetString(recordKey, address);
    if (auto saved = settings.Save(); !saved) GlobalLogger::LogError("file cache: the address of " + recordKey + " not saved: " + saved.error);
}

// The error_code overload makes a file system error count as "not there" instead of throwing; a
// path of none counts the same.
bool Exists(const std::optional<std::filesystem::path>& path) {
    std::error_code ignored;
    return path && std::filesystem::is_regular_file(*path, ignored);
}

void Call(const FileUtils::FailCallback& callback) {
    if (callback) callback();
}

// The body of a finished download of `address`, or none (with the reason in `error`).
Task<std::optional<std::string>> Fetch(std::string address, size_t maxBytes, std::string* error) {
    // `error` is written after the wait, so it has to outlive it. The callers pass a local of
    // their own coroutine, which is suspended until this one ends.
    HttpRequest request;
    request.url = address;
    request.timeoutSeconds = FileUtils::kDownloadTimeoutSeconds;
    request.maxResponseBytes = maxBytes;
    auto response = co_await RequestHandler::httpClient().Send(std::move(request));
    // No complete reply arrived, so there is no status to look at; the transport's own reason is
    // used when it gives one.
    if (!response.Completed()) {
        *error = response.error.empty() ? "no answer" : response.error;
        co_return std::nullopt;
    }
    // The server answered, but with an error page whose body must not be saved as the picture,
    // sound or video.
    if (response.status >= 400) {
        *error = "HTTP " + std::to_string(response.status);
        co_return std::nullopt;
    }
    // Moved out, because a video's body would be costly to copy.
    co_return std::move(response.body);
}

// `error` is touched only on failure; callers judge by whether the clip is null.
std::shared_ptr<const AudioClip> ClipFrom(const std::filesystem::path& path, std::string* error) {
    auto load = AudioClip::LoadWav(path.string());
    if (!load.Ok()) *error = load.error;
    return load.clip;
}

}  // namespace

bool FileUtils::IsAcceptableKey(std::string_view key) {
    // The size counts bytes, so a Persian key of two-byte UTF-8 letters reaches the limit after
    // 100 letters. "." and ".." name folders, not files.
    if (key.empty() || key.size() > 200 || key == "." || key == "..") return false;
    // Unsigned, because with a signed char the UTF-8 bytes from 0x80 up would be negative and fail
    // the test against 0x20.
    for (unsigned char c : key) {
        // The text functions use the name as it stands, so a separator could lead out of the data
        // folder. Control characters are refused as well.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// None for a key that is not acceptable, without a log line; callers that want one go through
// Refused first.
std::optional<std::filesystem::path> FileUtils::ImagePath(const std::string& key) {
    return IsAcceptableKey(key) ? Pictures().PathOf(PictureFolder::FileNameFor(key)) : std::nullopt;
}
std::optional<std::filesystem::path> FileUtils::AudioPath(const std::string& key) {
    return IsAcceptableKey(key) ? Sounds().PathOf(AudioName(key)) : std::nullopt;
}
std::optional<std::filesystem::path> FileUtils::VideoPath(const std::string& key) {
    return IsAcceptableKey(key) ? Videos().PathOf(VideoName(key)) : std::nullopt;
}

std::shared_ptr<const Sprite> FileUtils::SpriteOf(std::shared_ptr<const Texture2D> texture, float width, float height) {
    // Null passes through, so the result of LoadImage can be handed over unchecked.
    if (!texture) return nullptr;
    // A picture smaller than asked for gives what it has, not a rectangle past its edges.
    width = std::min(width, static_cast<float>(texture->width));
    // Asking for 512 by 256 from a 300 by 300 picture gives 300 by 256. Both sizes are read here,
    // before the texture is moved away below.
    height = std::min(height, static_cast<float>(texture->height));
    return Sprite::Create(std::move(texture), Rect(0, 0, width, height), {0.5f, 0.5f});
}

// ---- images ---------------------------------------------------------------------------------

Task<std::shared_ptr<const Texture2D>> FileUtils::DownloadTexture(std::string address, TextureCallback onSuccess,
                                                                 FailCallback onFail) {
    // Each failure below follows the same pattern: onFail is called and the task gives null, so a
    // caller may rely on either.
    if (address.empty()) {
        Call(onFail);
        co_return nullptr;
    }
    std::string error;
    auto body = co_await Fetch(address, kMaxImageBytes, &error);
    if (!body) {
        Call(onFail);
        co_return nullptr;
    }
    // The type is judged from the bytes, not from the address, and before anything is written to
    // disk. It also decides the file's extension.
    auto size = ParseImageSize(*body);
    if (!size) {
        GlobalLogger::LogWarning("Image from " + LogText::Link(address) + " is not a PNG or JPEG picture");
        Call(onFail);
        co_return nullptr;
    }
    // Named by its content, so the same picture downloaded twice is one file.
    auto path = Downloads().Write(GameExtensions::GetHashString(*body) + ImageFileExtension(size->format), *body);
    if (!path) {
        GlobalLogger::LogError("Image from " + LogText::Link(address) + " could not be kept");
        Call(onFail);
        co_return nullptr;
    }
    GlobalLogger::Log("Image downloaded from " + LogText::Link(address), Color::Green());
    // The texture carries the path and the size, not the bytes; SaveImage later reads the file
    // again through that path.
    auto texture = std::make_shared<const Texture2D>(Texture2D{path->string(), size->width, size->height});
    if (onSuccess) onSuccess(texture);
    co_return texture;
}

bool FileUtils::SaveImage(const Texture2D& texture, const std::string& key) {
    if (Refused(key)) return false;
    // Copies the file behind the texture. The texture itself goes on naming its old path, so
    // callers load the key again to get the saved one.
    auto read = AtomicFile::Read(texture.path);
    if (read.state != FileRead::State::Read) {
        GlobalLogger::LogError("Image not saved: " + texture.path + " is not readable");
        return false;
    }
    // The older picture of the key is replaced in place.
    auto path = Pictures().Write(PictureFolder::FileNameFor(key), read.bytes);
    if (!path) return false;
    GlobalLogger::Log("Image saved to " + path->string(), Color::Green());
    return true;
}

std::shared_ptr<const Texture2D> FileUtils::LoadImage(const std::string& key) {
    auto path = ImagePath(key);
    if (!path) return nullptr;
    // Reading the size doubles as the check that a usable picture is there; without one the caller
    // gets null and can treat it as a cache miss.
    auto size = ReadImageSize(path->string());
    if (!size) {
        GlobalLogger::Log("File not found at " + path->string(), Color::Red());
        return nullptr;
    }
    // Reached only for a picture that could be read, so a miss touches nothing.
    PictureFolder::Touch(*path);
    GlobalLogger::Log("Texture loaded from " + path->string(), Color::Green());
    return std::make_shared<const Texture2D>(Texture2D{path->string(), size->width, size->height});
}

// Looks on disk only and never downloads; the overload with an address uses it as its first try.
std::shared_ptr<const Sprite> FileUtils::GetSpriteFromData(const std::string& key, float width, float height) {
    return SpriteOf(LoadImage(key), width, height);
}

// Serves the key's picture from disk when the address is unchanged, otherwise downloads it. When
// the key is refused or the download fails, onComplete is not called and the null result is the
// only sign.
Task<std::shared_ptr<const Sprite>> FileUtils::GetSpriteFromData(std::string key, float width, float height,
                                                                 std::string address, SpriteCallback onComplete) {
    if (Refused(key)) co_return nullptr;
    const std::string recordKey = key + "URL";
    const std::string recorded = StoredSettings::Shared().GetString(recordKey);
    const bool changed = recorded != address;
    if (!changed) {
        // A matching address is not enough: the file may be gone or unreadable, and then control
        // falls through to the download.
        if (auto sprite = GetSpriteFromData(key, width, height)) {
            if (onComplete) onComplete(sprite);
            co_return sprite;
        }
    }
    GlobalLogger::Log("Image url changed so re download from " + LogText::Link(address), Color::Yellow());
    auto downloaded = co_await DownloadTexture(address);
    if (!downloaded) co_return nullptr;
    if (changed) GlobalLogger::Log("URL: " + LogText::Link(recorded), Color::Yellow());
    // Kept as the key's picture, the download's own file is not needed any more.
    std::shared_ptr<const Texture2D> texture = downloaded;
    // If saving fails, the sprite is still made from the downloaded file, which is then left in
    // its folder.
    if (SaveImage(*downloaded, key)) {
        if (auto saved = LoadImage(key)) texture = saved;
        std::error_code ignored;
        std::filesystem::remove(downloaded->path, ignored);
        // A failed save leaves the record as it was, so the next request downloads again.
        if (changed) Store(recordKey, address);
    }
    auto sprite = SpriteOf(texture, width, height);
    if (onComplete) onComplete(sprite);
    co_return sprite;
}

// ---- audio ----------------------------------------------------------------------------------

bool FileUtils::SaveAudioClip(std::string_view bytes, const std::string& key) {
    if (Refused(key)) return false;
    // The bytes are written without checking that they are a sound; DownloadAudio does that
    // afterwards by loading the file.
    auto path = Sounds().Write(AudioName(key), bytes);
    if (!path) return false;
    GlobalLogger::Log("Audio saved to " + path->string(), Color::Green());
    return true;
}

// The task itself carries no result, so callers learn the outcome from the callbacks.
Task<void> FileUtils::GetAudioFromData(std::string key, std::string address, AudioCallback onComplete, FailCallback onFail) {
    if (Refused(key)) {
        Call(onFail);
        co_return;
    }
    // Either reason is enough to download: another address than the recorded one, or no file for
    // the key. A first request has both.
    if (StoredSettings::Shared().GetString(key + "_URL") != address || !Exists(AudioPath(key))) {
        GlobalLogger::Log("Downloading new audio or URL changed.", Color::Yellow());
        (void)co_await DownloadAudio(std::move(address), std::move(key), std::move(onComplete), std::move(onFail));
    } else {
        (void)co_await LoadCachedAudio(std::move(key), std::move(onComplete), std::move(onFail));
    }
}

Task<std::shared_ptr<const AudioClip>> FileUtils::DownloadAudio(std::string address, std::string key,
                                                               AudioCallback onComplete, FailCallback onFail) {
    // Stands as the reason when the key is refused, since Fetch, which would set another, is then
    // never started.
    std::string error = "refused key";
    std::optional<std::string> body;
    if (!Refused(key)) body = co_await Fetch(address, kMaxAudioBytes, &error);
    std::shared_ptr<const AudioClip> clip;
    if (body && SaveAudioClip(*body, key)) {
        // The loader works from a path, so the sound is saved first and tested second. AudioPath
        // has a value here because Refused has already accepted the key.
        clip = ClipFrom(*AudioPath(key), &error);
        // A file that is no sound is not kept as one.
        if (!clip) {
            // With the file gone, the next GetAudioFromData downloads again even if the recorded
            // address matches.
            std::error_code ignored;
            std::filesystem::remove(*AudioPath(key), ignored);
        }
    } else if (body) {
        error = "not saved";
    }
    // All failures meet here: a refused key, a failed download, a failed save and a file that does
    // not load.
    if (!clip) {
        GlobalLogger::Log("Audio download failed: " + error);
        Call(onFail);
        co_return nullptr;
    }
    // Recorded only after the clip has loaded, so an address whose file was no sound is not noted
    // as the key's source.
    Store(key + "_URL", address);
    if (onComplete) onComplete(clip);
    co_return clip;
}

Task<std::shared_ptr<const AudioClip>> FileUtils::LoadCachedAudio(std::string key, AudioCallback onComplete,
                                                                 FailCallback onFail) {
    auto path = AudioPath(key);
    // A refused key has no path and ends here too, which is why the log line falls back to the
    // key.
    if (!Exists(path)) {
        GlobalLogger::Log("Audio file not found at " + (path ? path->string() : key), Color::Red());
        Call(onFail);
        co_return nullptr;
    }
    std::string error;
    auto clip = ClipFrom(*path, &error);
    if (!clip) {
        GlobalLogger::Log("Failed to load cached audio: " + error);
        Call(onFail);
        co_return nullptr;
    }
    // Touched only after loading, so a file that fails to load is not marked.
    PictureFolder::Touch(*path);
    GlobalLogger::Log("Audio loaded from " + path->string(), Color::Green());
    if (onComplete) onComplete(clip);
    co_return clip;
}

// ---- video ----------------------------------------------------------------------------------

Task<void> FileUtils::GetVideoFromData(std::string key, std::string address, PathCallback onComplete, FailCallback onFail) {
    if (Refused(key)) {
        Call(onFail);
        co_return;
    }
    // The same test as for audio: the recorded address must match and the file must exist, or the
    // video is downloaded.
    if (StoredSettings::Shared().GetString(key + "_URL") != address || !Exists(VideoPath(key))) {
        GlobalLogger::Log("Downloading new video or URL changed.", Color::Yellow());
        (void)co_await DownloadVideo(std::move(address), std::move(key), std::move(onComplete), std::move(onFail));
    } else {
        (void)co_await LoadCachedVideo(std::move(key), std::move(onComplete), std::move(onFail));
    }
}

Task<std::optional<std::string>> FileUtils::DownloadVideo(std::string address, std::string key, PathCallback onComplete,
                                                         FailCallback onFail) {
    std::string error = "refused key";
    std::optional<std::string> body;
    if (!Refused(key)) body = co_await Fetch(address, kMaxVideoBytes, &error);
    // Written whole once it has arrived: a broken download leaves the older file as it was.
    auto path = body ? Videos().Write(VideoName(key), *body) : std::nullopt;
    // One test covers a refused key, a failed download and a failed write. A body that did arrive
    // means the write was at fault, which picks the message below.
    if (!path) {
        GlobalLogger::Log("Video download failed: " + (body ? std::string("not saved") : error));
        Call(onFail);
        co_return std::nullopt;
    }
    // The new file is in place by now, so record and file agree.
    Store(key + "_URL", address);
    if (onComplete) onComplete(path->string());
    co_return path->string();
}

// Gives the file's path and not its contents; the video is not opened here.
Task<std::optional<std::string>> FileUtils::LoadCachedVideo(std::string key, PathCallback onComplete, FailCallback onFail) {
    auto path = VideoPath(key);
    if (!Exists(path)) {
        GlobalLogger::Log("Video file not found at " + (path ? path->string() : key), Color::Red());
        Call(onFail);
        co_return std::nullopt;
    }
    PictureFolder::Touch(*path);
    if (onComplete) onComplete(path->string());
    co_return path->string();
}

// ---- text -----------------------------------------------------------------------------------

void FileUtils::WriteData(const std::string& text, const std::string& fileName) {
    std::string error;
    // Unlike the cache files, the name is used as given and not hashed, so this check is what
    // keeps the file inside the data folder.
    auto folder = IsAcceptableKey(fileName) ? DataFolder::Ensure(&error) : std::nullopt;
    if (!folder) {
        // An empty error means the name was refused, since Ensure was then not called to fill it.
        GlobalLogger::LogError("Failed to write data " + fileName + ": " + (error.empty() ? "not a file name" : error));
        return;
    }
    // A failure is only logged; the caller gets no sign that the text was not stored.
    if (auto written = AtomicFile::Replace(*folder / fileName, text); !written) {
        GlobalLogger::LogError("Failed to write data " + fileName + ": " + written.error);
    }
}

std::optional<std::string> FileUtils::ReadTextData(const std::string& fileName) {
    // The same rule as in WriteData, so a name that can be written can also be read back.
    if (!IsAcceptableKey(fileName)) {
        GlobalLogger::LogError("Failed to read data " + fileName + ": not a file name");
        return std::nullopt;
    }
    auto read = AtomicFile::Read(DataFolder::Path() / fileName);
    // A missing file is an ordinary case and gets a plain log line; a failed read leaves the
    // switch and is logged as an error. Both give none.
    switch (read.state) {
        case FileRead::State::Read: return std::move(read.bytes);
        case FileRead::State::Missing: GlobalLogger::Log("File not found. " + fileName); return std::nullopt;
        case FileRead::State::Failed: break;
    }
    GlobalLogger::LogError("Failed to read data " + fileName + ": " + read.error);
    return std::nullopt;
}
