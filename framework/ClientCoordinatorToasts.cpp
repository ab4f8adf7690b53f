// ClientCoordinator's toasts and its small picture cache: the picture of key K is a PNG file in
// the data folder's pictures/, under a name made from K, and the stored setting K + "URL" names
// the address it came from. Both folders of the cache are bounded.
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/assets/PngSize.h"
#include "engine/storage/StoredSettings.h"
#include "framework/AcceptToastMsg.h"
#include "framework/ClientCoordinator.h"
#include "framework/GameExtensionsHash.h"
#include "framework/GlobalLogger.h"
#include "framework/PictureFolder.h"
#include "framework/RequestHandler.h"
#include "framework/ToastMsg.h"

namespace {

constexpr float kToastSeconds = 4;
constexpr double kDownloadTimeoutSeconds = 30;
constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
// Downloads handed to callers stay until newer ones push them out; the cache's own are removed
// once saved as their key's picture.
constexpr size_t kDownloadsKept = 8;
constexpr size_t kPicturesKept = 64;

const PictureFolder& Downloads() {
    static const PictureFolder folder("downloads", kDownloadsKept);
    return folder;
}
const PictureFolder& Pictures() {
    static const PictureFolder folder("pictures", kPicturesKept);
    return folder;
}

// Keys come from the server too: one that looks like a path is refused, though no key ever
// becomes a file name.
bool IsPlainFileName(const std::string& key) {
    if (key.empty() || key.size() > 200 || key == "." || key == "..") return false;
    for (unsigned char c : key) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Task<void> Download(std::string address, std::function<void(std::shared_ptr<const Texture2D>)> success,
                    std::function<void()> failure) {
    auto fail = [&failure] {
        if (failure) failure();
    };
    if (address.empty()) {
        fail();
        co_return;
    }
    HttpRequest request;
    request.url = address;
    request.timeoutSeconds = kDownloadTimeoutSeconds;
    request.maxResponseBytes = kMaxPictureBytes;
    auto& client = RequestHandler::httpClient();
    auto response = co_await client.Send(std::move(request));
    if (!response.Completed() || response.status >= 400) {
        fail();
        co_return;
    }
    auto size = ParsePngSize(response.body);
    if (!size) {
        GlobalLogger::LogWarning("Image from " + address + " is not a PNG picture");
        fail();
        co_return;
    }
    // Named by its content, so the same picture downloaded twice is one file.
    auto path = Downloads().Write(GameExtensions::GetHashString(response.body) + ".png", response.body);
    if (!path) {
        GlobalLogger::LogError("Image from " + address + " could not be kept");
        fail();
        co_return;
    }
    GlobalLogger::Log("Image downloaded from " + address, Color::Green());
    if (success) success(std::make_shared<Texture2D>(Texture2D{path->string(), size->width, size->height}));
}

// The picture of `key` from a finished download, whose file is not needed once copied.
bool KeepAsPicture(ClientCoordinator& coordinator, const Texture2D& downloaded, const std::string& key) {
    const bool saved = coordinator.SaveImage(downloaded, key);
    std::error_code ignored;
    std::filesystem::remove(downloaded.path, ignored);
    return saved;
}

// A new toast of the template `key` in the area, made its first child so the newest leads the
// area's layout; null (the catalogue has logged why) when it cannot be made.
template <typename T>
T* NewToast(const SceneDataHolder* holder, const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    if (!holder || !catalogue) return nullptr;
    auto* object = catalogue->Instantiate(key, holder->toastContentTransform.Get());
    auto* toast = object ? object->GetComponent<T>() : nullptr;
    if (toast) object->SetAsFirstSibling();
    return toast;
}

}  // namespace

void ClientCoordinator::CreateToastMsg(const std::string& message, std::shared_ptr<const Sprite> picture) {
    auto* holder = sceneDataHolder.Get();
    if (auto* toast = NewToast<ToastMsg>(holder, holder ? holder->toastMsgGameobject : std::string())) {
        toast->Setup(message, std::move(picture), kToastSeconds);
    }
}

void ClientCoordinator::CreateToastMsg(const std::string& message) {
    auto* holder = sceneDataHolder.Get();
    CreateToastMsg(message, holder ? holder->gameIcon : nullptr);
}

void ClientCoordinator::CreateAcceptToastMsg(const std::string& message, std::shared_ptr<const Sprite> picture,
                                             float lifetime, std::function<void()> acceptAction) {
    auto* holder = sceneDataHolder.Get();
    if (auto* toast = NewToast<AcceptToastMsg>(holder, holder ? holder->acceptToastMsgGameobject : std::string())) {
        toast->Setup(message, std::move(picture), lifetime, std::move(acceptAction));
    }
}

void ClientCoordinator::DownloadTexture(std::string address,
                                        std::function<void(std::shared_ptr<const Texture2D>)> success,
                                        std::function<void()> failure) {
    FireAndForget(StartTask([address = std::move(address), success = std::move(success),
                             failure = std::move(failure)]() mutable {
        return Download(std::move(address), std::move(success), std::move(failure));
    }));
}

std::shared_ptr<const Sprite> ClientCoordinator::GetSpriteFromData(const std::string& key, float width, float height,
                                                                   const std::string& address) {
    if (!IsPlainFileName(key)) {
        GlobalLogger::LogError("picture cache: refused the key \"" + key + "\"");
        return nullptr;
    }
    auto& settings = StoredSettings::Shared();
    const std::string addressKey = key + "URL";
    // The download runs as this coordinator's task, so it is alive when a callback runs.
    if (settings.GetString(addressKey) != address) {
        GlobalLogger::Log("Image url changed so re download from " + address, Color::Yellow());
        DownloadTexture(address, [this, key, addressKey, address](std::shared_ptr<const Texture2D> texture) {
            if (!KeepAsPicture(*this, *texture, key)) return;
            auto& stored = StoredSettings::Shared();
            stored.SetString(addressKey, address);
            (void)stored.Save();
        }, {});
        return nullptr;
    }
    if (auto texture = LoadImage(key)) return GetSpriteFromData(std::move(texture), width, height);
    DownloadTexture(address, [this, key](std::shared_ptr<const Texture2D> texture) {
        KeepAsPicture(*this, *texture, key);
    }, {});
    return nullptr;
}

std::shared_ptr<const Sprite> ClientCoordinator::GetSpriteFromData(std::shared_ptr<const Texture2D> texture,
                                                                   float width, float height) {
    return Sprite::Create(std::move(texture), Rect(0, 0, width, height), {0.5f, 0.5f});
}

bool ClientCoordinator::SaveImage(const Texture2D& texture, const std::string& key) {
    if (!IsPlainFileName(key)) {
        GlobalLogger::LogError("picture cache: refused the key \"" + key + "\"");
        return false;
    }
    auto bytes = ReadFile(texture.path);
    if (!bytes) {
        GlobalLogger::LogError("Image not saved: " + texture.path + " is not readable");
        return false;
    }
    // The older picture of the key is replaced in place.
    auto path = Pictures().Write(PictureFolder::FileNameFor(key), *bytes);
    if (!path) return false;
    GlobalLogger::Log("Image saved to " + path->string(), Color::Green());
    return true;
}

std::shared_ptr<const Texture2D> ClientCoordinator::LoadImage(const std::string& key) {
    if (!IsPlainFileName(key)) return nullptr;
    auto path = Pictures().PathOf(PictureFolder::FileNameFor(key));
    if (!path) return nullptr;
    auto size = ReadPngSize(path->string());
    if (!size) {
        GlobalLogger::Log("File not found at " + path->string(), Color::Red());
        return nullptr;
    }
    PictureFolder::Touch(*path);
    GlobalLogger::Log("Texture loaded from " + path->string(), Color::Green());
    return std::make_shared<Texture2D>(Texture2D{path->string(), size->width, size->height});
}
