#pragma once
// The rules of developer announcements that do not depend on where they are kept: reading the
// server's reply, building the public and special collections for a player's level, the queue
// of a dialog's opening, the special button's choice and its countdown text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/announcements/DeveloperAnnouncement.h"

struct DeveloperAnnouncementCollections {
    DeveloperAnnouncementCollection Public;
    DeveloperAnnouncementCollection Special;
    DeveloperAnnouncementCollection Personal;

    [[nodiscard]] bool Empty() const { return Public.Empty() && Special.Empty() && Personal.Empty(); }
    [[nodiscard]] const DeveloperAnnouncementCollection* Of(AnnouncementScope scope) const;
};

namespace DeveloperAnnouncementRules {
// The reply's JSON. Members are matched without regard to case; a member of the wrong type
// keeps its default. Empty text or null gives an active reply with no list; text that is no
// JSON object gives none (logged).
[[nodiscard]] std::optional<DeveloperAnnouncements> Parse(std::string_view text);
// One announcement's JSON (a personal one from a notification's content); none when it is no
// JSON object.
[[nodiscard]] std::optional<DeveloperAnnouncement> ParseOne(std::string_view text);
// The public and special announcements the player's level unlocks, each collection in
// ascending order (equal orders as listed); an inactive reply gives nothing. A repeated id
// keeps its first entry.
[[nodiscard]] DeveloperAnnouncementCollections Build(const DeveloperAnnouncements& reply, int64_t playerLevel);
// The queue of one opening: the collections of `scopes` in that order, each in its own order,
// without the seen ones, those of another mode (when a mode is given) and the specials whose
// end has come (`now` in Unix seconds).
[[nodiscard]] std::vector<DeveloperAnnouncement> Queue(const DeveloperAnnouncementCollections& collections,
                                                        const std::vector<AnnouncementScope>& scopes,
                                                        std::optional<AnnouncementMode> mode,
                                                        const std::vector<std::string>& seen, int64_t now);
// The special announcement the home button advertises: none when there is no special one or
// none is still running; otherwise the first unseen one in order (the last when every one is
// seen), which may itself have ended.
[[nodiscard]] std::optional<DeveloperAnnouncement> Advertised(const DeveloperAnnouncementCollection& specials,
                                                               const std::function<std::vector<std::string>()>& seen,
                                                               int64_t now);
// The device's time in Unix seconds; tests may stand in a clock of their own (empty: the device's).
[[nodiscard]] int64_t NowUnixSeconds();
void SetClockForTests(std::function<int64_t()> clock);
// "SS:MM:HH:DD" of the time left, each at least two digits.
[[nodiscard]] std::string CountdownText(int64_t secondsLeft);
[[nodiscard]] bool Contains(const std::vector<std::string>& ids, const std::string& id);
// The seen file's text: a JSON array of strings; none when it holds anything else.
[[nodiscard]] std::optional<std::vector<std::string>> ParseSeen(std::string_view text);
[[nodiscard]] std::string WriteSeen(const std::vector<std::string>& ids);
}  // namespace DeveloperAnnouncementRules
