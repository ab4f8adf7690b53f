// ClientCoordinator's toasts and its small picture cache, which is the file cache's images: the
// picture of key K is a PNG file in the data folder's pictures/, under a name made from K, and the
// stored setting K + "URL" names the address it came from.
#include "engine/storage/StoredSettings.h"
#include "framework/toasts/AcceptToastMsg.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/files/FileUtils.h"
#include "framework/core/GlobalLogger.h"
#include "framework/toasts/ToastMsg.h"

namespace {

constexpr float kToastSeconds = 4;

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
        return FileUtils::DownloadTexture(std::move(address), std::move(success), std::move(failure));
    }));
}

std::shared_ptr<const Sprite> ClientCoordinator::GetSpriteFromData(const std::string& key, float width, float height,
                                                                   const std::string& address) {
    if (!FileUtils::IsAcceptableKey(key)) {
        GlobalLogger::LogError("picture cache: refused the key \"" + key + "\"");
        return nullptr;
    }
    if (StoredSettings::Shared().GetString(key + "URL") == address) {
        if (auto texture = LoadImage(key)) return GetSpriteFromData(std::move(texture), width, height);
    }
    // The file cache downloads, saves and records the address; the sprite is there next time.
    FireAndForget(StartTask([key, width, height, address] {
        return FileUtils::GetSpriteFromData(key, width, height, address);
    }));
    return nullptr;
}

std::shared_ptr<const Sprite> ClientCoordinator::GetSpriteFromData(std::shared_ptr<const Texture2D> texture,
                                                                   float width, float height) {
    return FileUtils::SpriteOf(std::move(texture), width, height);
}

bool ClientCoordinator::SaveImage(const Texture2D& texture, const std::string& key) {
    return FileUtils::SaveImage(texture, key);
}

std::shared_ptr<const Texture2D> ClientCoordinator::LoadImage(const std::string& key) {
    return FileUtils::LoadImage(key);
}
