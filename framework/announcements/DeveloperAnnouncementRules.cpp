/*
 * Parse and ParseOne turn JSON into announcements, Build filters and sorts them into collections,
 * and Queue and Advertised pick from those collections. Callers pass in the current time and the
 * seen ids, so the choices depend on arguments alone; the only state kept here is the replaceable
 * test clock. JSON is parsed without exceptions: malformed text becomes a discarded value, which
 * the type checks after each parse turn away.
 */
#include "framework/announcements/DeveloperAnnouncementRules.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"

using json = nlohmann::json;

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The member named `key`, its letter case aside; null when absent.
const json* Member(const json& object, std::string_view key) {
    if (auto exact = object.find(key); exact != object.end()) return &*exact;
    // Reached only when the exact spelling is absent. The library keeps keys sorted by default, so
    // of "ID" and "Id" the former wins. The value must be an object, since key() throws on other
    // kinds.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameLetters(it.key(), key)) return &*it;
    }
    return nullptr;
}

void Read(const json& object, std::string_view key, std::string& out) {
    if (auto* value = Member(object, key); value && value->is_string()) out = value->get<std::string>();
}

template <typename T>
void ReadNumber(const json& object, std::string_view key, T& out) {
    auto* value = Member(object, key);
    // A number written with a fraction, even 5.0, is stored as floating point and is therefore
    // ignored.
    if (!value || !value->is_number_integer()) return;
    const auto number = value->get<int64_t>();
    // Checked before the cast so that 3000000000 for a 32-bit field leaves the default in place
    // instead of wrapping to a negative number.
    if (number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()) out = static_cast<T>(number);
}

template <typename E>
void ReadEnum(const json& object, std::string_view key, E& out) {
    // Starting from the current value keeps the default when the member is absent. Numbers outside
    // the enumeration are kept as they are, so code that switches on these fields must cope with
    // unknown values.
    int32_t number = static_cast<int32_t>(out);
    ReadNumber(object, key, number);
    out = static_cast<E>(number);
}

DeveloperAnnouncement FromJson(const json& object) {
    DeveloperAnnouncement a;
    Read(object, "id", a.ID);
    ReadNumber(object, "order", a.Order);
    Read(object, "title", a.Title);
    Read(object, "message", a.Message);
    Read(object, "link", a.Link);
    Read(object, "link_button_label", a.LinkButtonLabel);
    Read(object, "gift_code", a.GiftCode);
    Read(object, "media_url", a.MediaURL);
    Read(object, "icon_url", a.IconURL);
    ReadEnum(object, "announcement_media_type", a.AnnouncementMediaType);
    ReadEnum(object, "media_aspect", a.MediaAspect);
    ReadEnum(object, "announcement_type", a.AnnouncementType);
    ReadEnum(object, "announcement_scope", a.AnnouncementScope);
    ReadEnum(object, "announcement_mode", a.AnnouncementMode);
    ReadNumber(object, "expiration_date", a.ExpirationDate);
    ReadNumber(object, "unlock_level", a.UnlockLevel);
    return a;
}

void SortByOrder(DeveloperAnnouncementCollection& collection) {
    std::vector<DeveloperAnnouncement> list;
    for (const auto& [id, announcement] : collection) list.push_back(announcement);
    // Stable, so equal orders keep their listing: a, b and c with orders 2, 1 and 1 come out as b,
    // c, a.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Order < b.Order; });
    collection = {};
    for (auto& announcement : list) {
        const std::string id = announcement.ID;  // the value is moved before the key is read
        collection.TryAdd(id, std::move(announcement));
    }
}

}  // namespace

const DeveloperAnnouncementCollection* DeveloperAnnouncementCollections::Of(AnnouncementScope scope) const {
    switch (scope) {
        case AnnouncementScope::Public: return &Public;
        case AnnouncementScope::Personal: return &Personal;
        case AnnouncementScope::Special: return &Special;
    }
    // Reached for a scope number outside the enumeration; Queue skips such a scope.
    return nullptr;
}

std::string MemberName(AnnouncementMode value) {
    switch (value) {
        case AnnouncementMode::Auto: return "Auto";
        case AnnouncementMode::Manual: return "Manual";
    }
    // A number the enumeration does not name is written as digits, so 7 gives "7".
    return std::to_string(static_cast<int32_t>(value));
}

std::string MemberName(AnnouncementType value) {
    switch (value) {
        case AnnouncementType::ShownTillTakenDown: return "ShownTillTakenDown";
        case AnnouncementType::ShownTillButtonTap: return "ShownTillButtonTap";
        case AnnouncementType::ShownOnce: return "ShownOnce";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::optional<DeveloperAnnouncements> DeveloperAnnouncementRules::Parse(std::string_view text) {
    const json root = json::parse(text, nullptr, false);
    // Empty text also parses to a discarded value, which is not null, so it needs its own test to
    // avoid being reported as an error below.
    if (text.empty() || root.is_null()) return DeveloperAnnouncements{};
    if (!root.is_object()) {
        GlobalLogger::LogError("developer announcements: the reply is no JSON object");
        return std::nullopt;
    }
    DeveloperAnnouncements reply;
    if (auto* active = Member(root, "Active"); active && active->is_boolean()) reply.Active = active->get<bool>();
    if (auto* list = Member(root, "Announcements"); list && list->is_array()) {
        for (const auto& entry : *list) {
            // An entry that is no object is dropped without losing the rest of the list.
            if (entry.is_object()) reply.Announcements.push_back(FromJson(entry));
        }
    }
    return reply;
}

std::optional<DeveloperAnnouncement> DeveloperAnnouncementRules::ParseOne(std::string_view text) {
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    return FromJson(root);
}

DeveloperAnnouncementCollections DeveloperAnnouncementRules::Build(const DeveloperAnnouncements& reply, int64_t playerLevel) {
    DeveloperAnnouncementCollections collections;
    if (!reply.Active) return collections;
    for (const auto& announcement : reply.Announcements) {
        // Reaching the level is enough: an unlock level of 5 excludes level 4 and admits level 5.
        if (playerLevel < announcement.UnlockLevel) continue;
        // Stays null for personal and unknown scopes, which are left out; the Personal collection
        // is thus returned empty.
        DeveloperAnnouncementCollection* into = nullptr;
        if (announcement.AnnouncementScope == AnnouncementScope::Public) into = &collections.Public;
        if (announcement.AnnouncementScope == AnnouncementScope::Special) into = &collections.Special;
        // Entries without an id share the empty one, so only the first of them in each collection
        // is kept.
        if (into && !into->TryAdd(announcement.ID, announcement)) {
            GlobalLogger::LogWarning("developer announcements: the id " + announcement.ID + " comes twice; the first is kept");
        }
    }
    // Sorting comes after duplicates are dropped, so the entry listed first survives even if a
    // later one with the same id has a lower order.
    SortByOrder(collections.Public);
    SortByOrder(collections.Special);
    return collections;
}

bool DeveloperAnnouncementRules::Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<DeveloperAnnouncement> DeveloperAnnouncementRules::Queue(const DeveloperAnnouncementCollections& collections,
                                                                     const std::vector<AnnouncementScope>& scopes,
                                                                     std::optional<AnnouncementMode> mode,
                                                                     const std::vector<std::string>& seen, int64_t now) {
    std::vector<DeveloperAnnouncement> queue;
    for (auto scope : scopes) {
        const auto* collection = collections.Of(scope);
        if (!collection) continue;
        for (const auto& [id, announcement] : *collection) {
            if (Contains(seen, announcement.ID)) continue;
            if (mode && announcement.AnnouncementMode != *mode) continue;
            // Only specials end by date here; a public announcement with a past expiration date is
            // still queued.
            if (announcement.AnnouncementScope == AnnouncementScope::Special && now >= announcement.ExpirationDate) continue;
            queue.push_back(announcement);
        }
    }
    return queue;
}

std::optional<DeveloperAnnouncement> DeveloperAnnouncementRules::Advertised(
    const DeveloperAnnouncementCollection& specials, const std::function<std::vector<std::string>()>& seen, int64_t now) {
    if (specials.Empty()) return std::nullopt;
    // One running special anywhere in the collection is enough to go on, and seen is not called at
    // all when there is none.
    const bool running = std::any_of(specials.begin(), specials.end(),
                                     [now](const auto& entry) { return now < entry.second.ExpirationDate; });
    if (!running) return std::nullopt;
    std::optional<DeveloperAnnouncement> chosen;
    for (const auto& [id, announcement] : specials) {
        // Assigned before the test so that the last entry remains when the loop finds nothing
        // unseen. With A seen and B and C unseen the result is B; with all three seen it is C.
        chosen = announcement;
        if (!Contains(seen(), announcement.ID)) break;
    }
    return chosen;
}

namespace {
std::function<int64_t()>& TestClock() {
    // Created on first use, so it is ready even if called while other static objects are being
    // initialised.
    static std::function<int64_t()> clock;
    return clock;
}
}  // namespace

int64_t DeveloperAnnouncementRules::NowUnixSeconds() {
    if (TestClock()) return TestClock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void DeveloperAnnouncementRules::SetClockForTests(std::function<int64_t()> clock) { TestClock() = std::move(clock); }

std::string DeveloperAnnouncementRules::CountdownText(int64_t secondsLeft) {
    // Clamped because the remainders of a negative number would be negative too.
    if (secondsLeft < 0) secondsLeft = 0;
    const auto two = [](int64_t value) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
        return std::string(buffer);
    };
    // Seconds come first and days last: 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds,
    // giving "04:03:02:01". Days are not wrapped, so 100 days show three digits.
    return two(secondsLeft % 60) + ":" + two(secondsLeft / 60 % 60) + ":" + two(secondsLeft / 3600 % 24) + ":" +
           two(secondsLeft / 86400);
}

std::optional<std::vector<std::string>> DeveloperAnnouncementRules::ParseSeen(std::string_view text) {
    const json root = json::parse(text, nullptr, false);
    if (!root.is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& entry : root) {
        // One entry of another type rejects the whole list, so a caller gets either all the ids or
        // none.
        if (!entry.is_string()) return std::nullopt;
        ids.push_back(entry.get<std::string>());
    }
    return ids;
}

// An empty list is written as "[]", which ParseSeen reads back as an empty list, distinct from the
// none it gives for empty text.
std::string DeveloperAnnouncementRules::WriteSeen(const std::vector<std::string>& ids) { return json(ids).dump(); }
