#pragma once
// A developer announcement: what the game's operators publish to players, with the rules of
// whom, when and how often it is shown; and the reply of the procedure that lists them. The
// JSON keys are the server's; enumerations travel as numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/extensions/OrderedDictionary.h"

enum class AnnouncementScope : int32_t { Public = 0, Personal = 1, Special = 2 };
enum class AnnouncementMode : int32_t { Auto = 0, Manual = 1 };
enum class AnnouncementType : int32_t { ShownTillTakenDown = 0, ShownTillButtonTap = 1, ShownOnce = 2 };
enum class AnnouncementMediaType : int32_t { None = 0, Image = 1, Video = 2 };
enum class MediaAspect : int32_t { Landscape = 0, Portrait = 1 };

[[nodiscard]] std::string MemberName(AnnouncementMode value);
[[nodiscard]] std::string MemberName(AnnouncementType value);

struct DeveloperAnnouncement {
    std::string ID;               // "id"
    int32_t Order = 0;            // "order"
    std::string Title;            // "title"
    std::string Message;          // "message"
    std::string Link;             // "link"
    std::string LinkButtonLabel;  // "link_button_label"
    std::string GiftCode;         // "gift_code"
    std::string MediaURL;         // "media_url"
    std::string IconURL;          // "icon_url"
    ::AnnouncementMediaType AnnouncementMediaType = ::AnnouncementMediaType::None;  // "announcement_media_type"
    ::MediaAspect MediaAspect = ::MediaAspect::Landscape;                          // "media_aspect"
    ::AnnouncementType AnnouncementType = ::AnnouncementType::ShownTillTakenDown;  // "announcement_type"
    ::AnnouncementScope AnnouncementScope = ::AnnouncementScope::Public;           // "announcement_scope"
    ::AnnouncementMode AnnouncementMode = ::AnnouncementMode::Auto;                // "announcement_mode"
    int64_t ExpirationDate = 0;   // "expiration_date", Unix seconds
    int64_t UnlockLevel = 0;      // "unlock_level"
};

struct DeveloperAnnouncements {
    bool Active = true;
    std::vector<DeveloperAnnouncement> Announcements;
};

using DeveloperAnnouncementCollection = OrderedDictionary<std::string, DeveloperAnnouncement>;
