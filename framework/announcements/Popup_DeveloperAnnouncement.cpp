/*
 * Runs a queue of announcements through one popup. Setup fills the queue from the game server, and
 * ShowNext moves its front entry into current, picks one of the two layouts as activeAspect and
 * wires that layout's buttons. A tap on the action button goes to Action, which opens a link,
 * starts ClaimGift or simply moves on to ShowNext. An empty queue ends the popup through Close.
 * Action works on current and activeAspect, so it does nothing until ShowNext has set both.
 */
#include "framework/announcements/Popup_DeveloperAnnouncement.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/announcements/AnnouncementVideoPlayer.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/files/ImageDownloader.h"
#include "framework/platform/PlatformServices.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void Design(const std::string& action, const DeveloperAnnouncement& a) {
    if (auto bi = ClientCoordinator::biManager()) {
        bi->GameAnalyticsDesign("DeveloperAnnouncement", action, MemberName(a.AnnouncementMode), MemberName(a.AnnouncementType));
    }
}

// This overload wins for a GameObject reference, because C++ prefers a non-template function on an
// equal match. Components go to the template below, which switches the object they sit on. A dead
// reference is skipped.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

template <typename T>
void Show(const WeakRef<T>& component, bool shown) {
    if (auto* c = component.Get()) c->GetGameObject().SetActive(shown);
}

// Gives null when the reference is dead or the GameButton has no inner button, so callers test the
// result before touching listeners.
UiEvent<>* Taps(const WeakRef<GameButton>& button) {
    auto* b = button.Get();
    return b && b->button ? &b->button->onClick : nullptr;
}

}  // namespace

bool Popup_DeveloperAnnouncement::IsAllowedLink(const std::string& address) {
    for (const char* scheme : {"https://", "http://", "tarnopemtar://"}) {
        const std::string prefix(scheme);
        if (address.size() > prefix.size() && address.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

void Popup_DeveloperAnnouncement::Setup(const std::vector<AnnouncementScope>& scopes, std::optional<AnnouncementMode> mode) {
    PlaySound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    FillQueue(scopes, mode);
    // Has to follow FillQueue, because an empty queue makes ShowNext close the popup at once.
    ShowNext();
}

// Appends the entries in the order Queue returns them, and ShowNext takes from the front, so that
// order is the display order. Without a server the queue stays as it was.
void Popup_DeveloperAnnouncement::FillQueue(const std::vector<AnnouncementScope>& scopes,
                                            std::optional<AnnouncementMode> mode) {
    auto server = IGameServer::Find();
    if (!server) {
        GlobalLogger::LogWarning("Popup_DeveloperAnnouncement: no game server, nothing to show");
        return;
    }
    const auto seen = server->SeenDeveloperAnnouncements();
    for (auto& a : DeveloperAnnouncementRules::Queue(server->DeveloperAnnouncements(), scopes, mode, seen,
                                                     DeveloperAnnouncementRules::NowUnixSeconds())) {
        Announcements.push_back(std::move(a));
    }
}

void Popup_DeveloperAnnouncement::RecordSeen() {
    if (auto server = IGameServer::Find(); server && current) server->AddSeenDeveloperAnnouncements({current->ID});
}

void Popup_DeveloperAnnouncement::ShowNext() {
    GlobalLogger::Log("DeveloperAnnouncement queue: " + std::to_string(Announcements.size()));
    if (Announcements.empty()) {
        Close();
        return;
    }
    // Copied out before pop_front destroys the element. The reference a below points into current
    // and holds until the next ShowNext replaces it.
    current = Announcements.front();
    Announcements.pop_front();
    const auto& a = *current;
    Design("Show", a);

    const bool landscape = a.MediaAspect == MediaAspect::Landscape;
    // Both roots are set each time, since the previous announcement may have used the other
    // layout.
    Show(landscapePopupAspect.rootObj, landscape);
    Show(portraitPopupAspect.rootObj, !landscape);
    activeAspect = landscape ? &landscapePopupAspect : &portraitPopupAspect;
    auto& aspect = *activeAspect;

    // Moving on with the close button leaves the action listener in place, so without this
    // clearing each such step would add another and one tap would call Action several times. The
    // weak reference keeps a late tap from reaching a destroyed popup.
    if (auto* taps = Taps(aspect.Button)) {
        taps->RemoveAllListeners();
        taps->AddListener([self = WeakRef(this)] {
            PlaySound("BUTTON");
            if (self) self->Action();
        });
    }
    if (auto* taps = Taps(aspect.CloseButton)) taps->RemoveAllListeners();
    switch (a.AnnouncementType) {
        // The close button moves to the next entry without running Action, and this type never
        // reaches RecordSeen.
        case AnnouncementType::ShownTillTakenDown:
            Show(aspect.CloseButton, true);
            if (auto* taps = Taps(aspect.CloseButton)) {
                taps->AddListener([self = WeakRef(this)] {
                    PlaySound("BUTTON");
                    if (self) self->ShowNext();
                });
            }
            break;
        case AnnouncementType::ShownTillButtonTap:
        case AnnouncementType::ShownOnce:
            Show(aspect.CloseButton, false);
            RecordSeen();
            break;
    }

    // Asked for again with each announcement; AudioManager keeps one source per sound, so it
    // restarts instead of overlapping itself.
    PlaySound("MUSIC");
    switch (a.AnnouncementMediaType) {
        case AnnouncementMediaType::None:
            Show(aspect.AnnouncementImage, false);
            Show(aspect.AnnouncementVideo, false);
            break;
        case AnnouncementMediaType::Image:
            Show(aspect.AnnouncementImage, true);
            Show(aspect.AnnouncementVideo, false);
            if (auto* image = aspect.AnnouncementImage.Get()) image->Setup(a.ID, a.MediaURL, a.MediaAspect);
            break;
        case AnnouncementMediaType::Video:
            Show(aspect.AnnouncementImage, false);
            Show(aspect.AnnouncementVideo, true);
            if (auto* video = aspect.AnnouncementVideo.Get()) video->Play(a.ID, a.MediaURL);
            break;
    }
    if (auto* t = aspect.TitleText.Get()) t->text = GameExtensions::ToFixFarsi(a.Title, false, true);
    if (auto* t = aspect.ButtonText.Get()) t->text = GameExtensions::ToFixFarsi(a.LinkButtonLabel, false, true);
    if (auto* t = aspect.DescriptionText.Get()) t->text = a.Message;
}

// Both buttons lose their listeners first, so a second tap can neither repeat the action nor skip
// ahead while a gift code is being redeemed. A link takes precedence over a gift code when both
// are set, and a refused link still moves on to the next announcement.
void Popup_DeveloperAnnouncement::Action() {
    if (!current || !activeAspect) return;
    if (auto* taps = Taps(activeAspect->Button)) taps->RemoveAllListeners();
    if (auto* taps = Taps(activeAspect->CloseButton)) taps->RemoveAllListeners();
    const auto a = *current;
    Design("Action", a);
    if (a.AnnouncementType == AnnouncementType::ShownTillButtonTap) RecordSeen();
    auto server = IGameServer::Find();
    if (a.AnnouncementScope == AnnouncementScope::Personal && server) server->DeleteNotificationId(a.ID);
    if (!a.Link.empty()) {
        // The address comes from the server: only a web page or the game's own links open.
        auto& apps = PlatformServices::Shared().externalApps;
        if (!IsAllowedLink(a.Link)) {
            GlobalLogger::LogWarning("DeveloperAnnouncement: refused to open the link " + a.Link);
        } else if (apps) {
            apps->OpenURL(a.Link);
        }
        ShowNext();
    } else if (!a.GiftCode.empty()) {
        FireAndForget(StartTask([this, code = a.GiftCode] { return ClaimGift(WeakRef(this), code); }));
    } else {
        ShowNext();
    }
}

// Both parameters are taken by value so that the coroutine frame owns them across the wait. The
// popup may be destroyed while the server answers, so self is tested before anything is reported
// or opened.
Task<void> Popup_DeveloperAnnouncement::ClaimGift(WeakRef<Popup_DeveloperAnnouncement> self, std::string code) {
    auto server = IGameServer::Find();
    if (!server) co_return;
    const auto result = co_await server->RedeemGiftCode(code);
    if (!self) co_return;
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    if (result.success) {
        if (auto bi = ClientCoordinator::biManager()) {
            // Each reward is logged as its own resource event, while the code itself is sent only
            // as a short hash.
            for (const auto& reward : result.rewards) bi->GameAnalyticsResource(true, reward.Type, reward.Amount, "GiftCode", true, {});
            bi->GameAnalyticsDesign("GiftCode", "CodeEntered", GameExtensions::ShortHashString(code));
        }
        if (auto* reward = coordinator->OpenPopup<Popup_Reward>(false)) {
            reward->Setup(result.rewards, [] {
                // Looks the server up again when the callback runs instead of holding on to the
                // one that redeemed the code.
                if (auto s = IGameServer::Find()) s->ReloadSelfData();
            }, false);
        }
        co_return;
    }
    if (auto* message = coordinator->OpenPopup<Popup_SmoothMessage>(false)) {
        // Status 403 is reported as a gift already received; other failures share one general
        // message.
        message->Setup(result.status == 403 ? "این جایزه قبلا دریافت شده" : "خطایی رخ داده است!");
    }
}

void Popup_DeveloperAnnouncement::Close() {
    // Lets the sound and the base Close run once, however often closing is asked for.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("BUTTON");
    Popup::Close();
}
