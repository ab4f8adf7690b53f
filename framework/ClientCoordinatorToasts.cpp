// ClientCoordinator's toasts and its small picture cache: a picture of key K is the PNG file K in
// the data folder, and the stored setting K + "URL" names the address it came from.
#include <fstream>
#include <iterator>

#include "engine/assets/PngSize.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StoredSettings.h"
#include "framework/AcceptToastMsg.h"
#include "framework/ClientCoordinator.h"
#include "framework/GameExtensionsHash.h"
#include "framework/GlobalLogger.h"
#include "framework/RequestHandler.h"
#include "framework/ToastMsg.h"

namespace {

constexpr float kToastSeconds = 4;
constexpr double kDownloadTimeoutSeconds = 30;
constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;

// A key names one file directly inside the data folder: keys come from the server too, and
// none may reach another folder.
bool IsPlainFileName(const std::string& key) {
    if (key.empty() || key.size() > 200 || key == "." || key == "..") return false;
    for (unsigned char c : key) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataPath(const std::string& name) {
    std::string error;
    auto folder = DataFolder::Ensure(&error);
    if (!folder) {
        GlobalLogger::LogError("picture cache: no data folder: " + error);
        return std::nullopt;
    }
    return *folder / name;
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
    auto folder = DataPath("downloads");
    if (!size || !folder) {
        if (!size) GlobalLogger::LogWarning("Image from " + address + " is not a PNG picture");
        fail();
        co_return;
    }
    // Named by its content, so the same picture downloaded twice is one file.
    auto path = *folder / (GameExtensions::GetHashString(response.body) + ".png");
    if (!DataFolder::Create(*folder) || !AtomicFile::Replace(path, response.body)) {
        GlobalLogger::LogError("Image from " + address + " could not be written to " + path.string());
        fail();
        co_return;
    }
    GlobalLogger::Log("Image downloaded from " + address, Color::Green());
    if (success) success(std::make_shared<Texture2D>(Texture2D{path.string(), size->width, size->height}));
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
            if (!SaveImage(*texture, key)) return;
            auto& stored = StoredSettings::Shared();
            stored.SetString(addressKey, address);
            (void)stored.Save();
        }, {});
        return nullptr;
    }
    if (auto texture = LoadImage(key)) return GetSpriteFromData(std::move(texture), width, height);
    DownloadTexture(address, [this, key](std::shared_ptr<const Texture2D> texture) { SaveImage(*texture, key); }, {});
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
    auto path = DataPath(key);
    auto bytes = ReadFile(texture.path);
    if (!path || !bytes) return false;
    if (auto saved = AtomicFile::Replace(*path, *bytes); !saved) {
        GlobalLogger::LogError("Image not saved to " + path->string() + ": " + saved.error);
        return false;
    }
    GlobalLogger::Log("Image saved to " + path->string(), Color::Green());
    return true;
}

std::shared_ptr<const Texture2D> ClientCoordinator::LoadImage(const std::string& key) {
    if (!IsPlainFileName(key)) return nullptr;
    auto path = DataPath(key);
    if (!path) return nullptr;
    auto size = ReadPngSize(path->string());
    if (!size) {
        GlobalLogger::Log("File not found at " + path->string(), Color::Red());
        return nullptr;
    }
    GlobalLogger::Log("Texture loaded from " + path->string(), Color::Green());
    return std::make_shared<Texture2D>(Texture2D{path->string(), size->width, size->height});
}
