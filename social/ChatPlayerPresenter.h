#pragma once
// The direct chat's header: the friend's avatar, frame, level, name and presence. Tapping it
// opens the friend's profile.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/NakamaUserData.h"
#include "social/FriendStatus.h"

class Button;
class CosmeticLoader;
class Image;
class Text;

struct ChatPlayerData {
    NakamaUserData nakamaUserData;
    FriendStatus friendStatus = FriendStatus::Offline;

    ChatPlayerData(NakamaUserData profile, FriendStatus status) : nakamaUserData(std::move(profile)), friendStatus(status) {}
};

class ChatPlayerPresenter final : public Component {
public:
    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    // Editor-set.
    WeakRef<Button> itemButton;
    WeakRef<Image> playerProfileImage, playerFrameImage, playerLevelImage;
    WeakRef<Text> playerLevelText;
    WeakRef<Image> playerStatusIcon;
    WeakRef<Text> playerStatusText, friendPlayerNameText;
    Color AvailableColor{0, 1, 0, 1};
    Color OnlineMatchColor{1, 0.92156863f, 0.015686275f, 1};
    Color offlineColor{0.5f, 0.5f, 0.5f, 1};

    std::optional<ChatPlayerData> chatPlayerData;

    // Shows the name and presence now and the cosmetics once they have loaded.
    void Setup(ChatPlayerData data);
    void SetFriendStatus(FriendStatus status);
    void UpdateFriendStatus(FriendStatus status) { SetFriendStatus(status); }
    void OnInspectProfile();

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> SetupBase(NakamaUserData profile);
};
