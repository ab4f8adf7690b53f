#pragma once
// Helpers that the screens share: Persian texts and digits, amounts and prices, time-ago texts
// and Persian dates, level and XP texts, Persian names of enumerations, store-pack names, the
// reward share of a drawn match, list shuffling, a hash and a GET with a time limit.
//
// Every text here is in logical order. The text layer does the right-to-left layout, the
// letter joining and the bidi reordering when it draws; a number with separators ("12.3",
// "60/150", "1,234,567", "1402/11/05") is one left-to-right run inside a right-to-left line.
#include <array>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/EconomyCategoryType.h"
#include "economy/InventoryItemType.h"
#include "economy/InventoryRarityType.h"
#include "economy/StoreItem.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"
#include "sdk/nakama/HttpTransport.h"
#include "engine/Task.h"
#include "framework/ShopCurrencyTypeEnum.h"
#include "framework/StarTypeEnum.h"
#include "groups/GroupMemberStatus.h"
#include "match/ArenaItem.h"
#include "progression/ClaimableRewardType.h"
#include "server/CurrencyData.h"
#include "server/VirtualCurrency.h"

namespace detail {

// A whole number in [0, bound) from any standard random bit generator; a generator that
// offers its own unbiased `Below` (the game's shared one does) is asked directly, so a seed
// repeats on every standard library.
template <typename Rng>
std::size_t DrawBelow(Rng& rng, std::size_t bound) {
    if constexpr (requires { { rng.Below(std::uint64_t{bound}) } -> std::convertible_to<std::uint64_t>; }) {
        return static_cast<std::size_t>(rng.Below(bound));
    } else {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng);
    }
}

template <typename Container, typename Rng>
void FisherYates(Container& items, Rng& rng) {
    for (std::size_t n = items.size(); n > 1; --n) {
        const std::size_t k = DrawBelow(rng, n);
        using std::swap;
        swap(items[n - 1], items[k]);
    }
}

}  // namespace detail

class GameExtensions {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // ---- Text and numbers ---------------------------------------------------------------------

    // Prepares a text for a right-to-left label: with preserveNumbers false the digits 0-9 become
    // Persian digits; with fixTextTags true the insides of <...> tags are left as they are, so a
    // colour such as <color=#FF0000FF> keeps its digits. An empty text comes back unchanged. The
    // order of the text is not changed: the text layer lays it out.
    [[nodiscard]] static std::string ToFixFarsi(std::string_view input, bool preserveNumbers = false,
                                                bool fixTextTags = true);

    // The short form of a long decimal number: "12345" gives "12.3 هزار". "-" and texts of up
    // to four characters come back unchanged.
    [[nodiscard]] static std::string GetNumericDisplayAmountFromRaw(std::string_view numString);

    // A pack price in Persian digits with thousands grouped, then " تومان": 5 gives "۵ تومان".
    [[nodiscard]] static std::string GetDisplayPriceForShop(int64_t price);

    // A price with thousands grouped, then " تومان"; 0 gives no digits.
    [[nodiscard]] static std::string GetDisplayPriceFromNumeric(int64_t price);

    [[nodiscard]] static StarTypeEnum ReturnLevelStarType(int32_t level);

    // "earned/span" inside the level from the level table, "سطح نهایی" at the top level. A
    // level the table lacks gives the empty text and a log line.
    [[nodiscard]] static std::string ReturnLevelXPString(int32_t level, int64_t xp);
    [[nodiscard]] static std::string ReturnLevelXPString();  // the own profile's level and XP
    // (earned, span) for the XP bars; (1, 1) at the top level; (0, 1) with a log line for a
    // level the table lacks, so a bar shows empty instead of failing its screen.
    [[nodiscard]] static std::pair<int64_t, int64_t> ReturnLevelProgressString(int32_t level, int64_t xp);
    [[nodiscard]] static std::pair<int64_t, int64_t> ReturnLevelProgressString();

    // ---- Time ---------------------------------------------------------------------------------

    // "لحظاتی پیش", "N دقیقه پیش", "N ساعت پیش", "N روز پیش" (N rounded up) or
    // "بیش از یک ماه پیش".
    [[nodiscard]] static std::string ToBriefText(TimePoint time, TimePoint now = std::chrono::system_clock::now());

    // The date in the Persian calendar at UTC+03:30, as year/month/day: "1402/11/05".
    [[nodiscard]] static std::string ConvertToPersianDateTime(TimePoint utc);

    // Runs the action and returns the milliseconds it took.
    static int64_t Benchmark(const std::function<void()>& action);
    // Elapsed milliseconds rounded down to a multiple of 100, for timing logs.
    [[nodiscard]] static int64_t TrimmedElapsedMilliseconds(std::chrono::steady_clock::duration elapsed);

    // ---- Names of enumerations (a value outside the listed ones gives the empty text) ----------

    [[nodiscard]] static std::string ToStringExt(EconomyCategoryType category);
    [[nodiscard]] static std::string ToString(ClaimableRewardType type);
    [[nodiscard]] static std::string ToStringFarsi(InventoryRarityType rarity);
    [[nodiscard]] static std::string ToStringFarsi(InventoryItemType type);
    [[nodiscard]] static std::string ToStringFarsi(GroupMemberStatus status);
    // 1 to 31: the province's Persian name; any other value "انتخاب نشده".
    [[nodiscard]] static std::string GroupLocationToFarsiName(int32_t location);
    // "<arena type>_<boxes>_<boxes>_<players>", the arena key of the analytics events.
    [[nodiscard]] static std::string ToEventCategoryName(const ArenaItem& arena);

    // ---- Economy ------------------------------------------------------------------------------

    [[nodiscard]] static bool IsInventory(const VirtualCurrency& currency);
    // The first entry when its amount is above 0; later entries are never looked at.
    [[nodiscard]] static std::optional<CurrencyData> GetValidCurrencyData(const std::vector<CurrencyData>& list);
    // The shop pack whose first reward currency of this type covers the amount by the least.
    [[nodiscard]] static std::shared_ptr<StoreItem> GetStoreItemToPurchaseThisAmount(int32_t amount,
                                                                                     CurrencyType type);
    [[nodiscard]] static std::string ToStringFarsiItemName(const StoreItem& item);
    [[nodiscard]] static ShopCurrencyTypeEnum ToShopCurrencyTypeEnum(const StoreItem& item);
    // Each seat's share of a drawn match's coins and gems; XP unchanged; other kinds left out.
    [[nodiscard]] static std::vector<VirtualCurrency> GetRewardsDraws(const std::vector<VirtualCurrency>& rewards,
                                                                      int32_t players);

    // ---- Other --------------------------------------------------------------------------------

    // Shuffles in place (Fisher-Yates from the back) and hands the same list back.
    template <typename T, typename Rng>
    static std::vector<T>& ShuffleList(std::vector<T>& list, Rng& rng) {
        detail::FisherYates(list, rng);
        return list;
    }
    template <typename T>
    static std::vector<T>& ShuffleList(std::vector<T>& list) {
        return ShuffleList(list, Random::Shared());
    }
    template <typename T, std::size_t N, typename Rng>
    static std::array<T, N>& ShuffleArray(std::array<T, N>& array, Rng& rng) {
        detail::FisherYates(array, rng);
        return array;
    }
    template <typename T, std::size_t N>
    static std::array<T, N>& ShuffleArray(std::array<T, N>& array) {
        return ShuffleArray(array, Random::Shared());
    }

    // SHA-256 of the text's bytes, and the same as 64 upper-case hex digits.
    [[nodiscard]] static std::array<uint8_t, 32> GetHash(std::string_view text);
    [[nodiscard]] static std::string GetHashString(std::string_view text);

    // GETs `uri` within `timeoutSeconds` and gives the body of a successful reply; none for a
    // time-out, a failed connection, an error status or a reply too large to take.
    [[nodiscard]] static Task<std::optional<std::string>> GetRequest(std::string uri, double timeoutSeconds,
                                                                     HttpTransport& transport);

    // Instantiates the catalogue template `key` at a world position and rotation (Euler angles)
    // under `parent`. None, with a warning, for a key that can name no template or a failed
    // instantiation.
    [[nodiscard]] static Task<WeakRef<GameObject>> InstantiateAssetAsync(std::string key, Vector3 position,
                                                                         Vector3 rotation, WeakRef<GameObject> parent);
    // The same under `parent`; with instantiateInWorldSpace the template's own position is kept
    // as a world position, else it is taken relative to the parent.
    [[nodiscard]] static Task<WeakRef<GameObject>> InstantiateAssetAsync(std::string key, WeakRef<GameObject> parent,
                                                                         bool instantiateInWorldSpace);
};
