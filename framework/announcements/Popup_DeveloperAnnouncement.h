#pragma once
// The developer announcement dialog: the announcements of the asked scopes one after another,
// each with its title, text, picture or video, an action button (a link or a gift code) and,
// for those shown until taken down, a close button. It records what the player has seen so each
// comes back only as often as its type allows.
#include <deque>
#include <optional>
#include <vector>

#include "engine/WeakRef.h"
#include "framework/announcements/DeveloperAnnouncement.h"
#include "framework/core/Popup.h"

class AnnouncementVideoPlayer;
class GameButton;
class ImageDownloader;
class Text;

struct DevAnnouncementPopupAspect {
    WeakRef<GameObject> rootObj;
    WeakRef<GameButton> Button;
    WeakRef<GameButton> CloseButton;
    WeakRef<Text> ButtonText;
    WeakRef<Text> TitleText;
    WeakRef<Text> DescriptionText;
    WeakRef<ImageDownloader> AnnouncementImage;
    WeakRef<AnnouncementVideoPlayer> AnnouncementVideo;
};

class Popup_DeveloperAnnouncement : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_DeveloperAnnouncement";

    // Editor-set.
    DevAnnouncementPopupAspect landscapePopupAspect;
    DevAnnouncementPopupAspect portraitPopupAspect;

    DevAnnouncementPopupAspect* activeAspect = nullptr;
    std::deque<DeveloperAnnouncement> Announcements;
    std::optional<DeveloperAnnouncement> current;

    void Setup(const std::vector<AnnouncementScope>& scopes, std::optional<AnnouncementMode> mode);
    void Close() override;

    // Links open only with these schemes; anything else an announcement names is refused.
    [[nodiscard]] static bool IsAllowedLink(const std::string& address);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void FillQueue(const std::vector<AnnouncementScope>& scopes, std::optional<AnnouncementMode> mode);
    void ShowNext();
    void RecordSeen();
    void Action();
    Task<void> ClaimGift(WeakRef<Popup_DeveloperAnnouncement> self, std::string code);
};

// The player the video area copies for each video.
void BuildAnnouncementVideoPlayerCopy(GameObject& root);
