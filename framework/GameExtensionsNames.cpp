// GameExtensions: names of enumerations, provinces, store packs and the draw reward share.
#include "framework/GameExtensions.h"
#include "framework/GlobalLogger.h"
#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

// The entry at `index` of a table of names, or the empty text outside it.
template <size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int64_t index) {
    // The index is an enumerator's value, so a table must list its names in the enumeration's
    // order. The signed 64-bit type lets a negative value be caught before the cast to size_t.
    return index >= 0 && index < static_cast<int64_t>(N) ? std::string(names[static_cast<size_t>(index)])
                                                          : std::string{};
}

constexpr std::string_view kPackPrefix = "com.vorlane.pemtar.";

// The pack number 1 to 6 of "com.vorlane.pemtar.<kind>N", or 0.
int PackNumber(std::string_view productId, std::string_view kind) {
    // The exact length is checked first, which keeps both substr calls in range and leaves room
    // for just one digit: a kind followed by "12" is refused, not read as pack 1.
    if (productId.size() != kPackPrefix.size() + kind.size() + 1) return 0;
    if (productId.substr(0, kPackPrefix.size()) != kPackPrefix) return 0;
    if (productId.substr(kPackPrefix.size(), kind.size()) != kind) return 0;
    const char n = productId.back();
    return n >= '1' && n <= '6' ? n - '0' : 0;
}

// Example: 100 among 4 players makes a pot of 70, then 17 each, rounded down to 10. With 30 the
// pot is 21 and each gets 5; rounding would give 0, so the 5 stays. Zero players give 0 instead of
// a division by zero.
int32_t DrawShare(CurrencyType type, int32_t amount, int32_t players) {
    // 70% of the pot, in whole numbers so that 30 gives 21 and not 20.999...
    const int64_t pot = static_cast<int64_t>(amount) * 7 / 10;
    int64_t share = players == 0 ? 0 : pot / players;
    const int64_t rounded = share - share % 10;
    if (rounded != 0) share = rounded;
    // GetRewardsDraws passes only Coin and Gem, so whatever is not Coin is Gem here.
    const std::string kind = type == CurrencyType::Coin ? "Coin" : "Gem";
    GlobalLogger::Log("GetRewardsTie " + kind + " rewardSeventry : " + std::to_string(pot));
    GlobalLogger::Log("GetRewardsTie " + kind + " reward : " + std::to_string(share));
    return static_cast<int32_t>(share);
}

}  // namespace

std::string GameExtensions::ToStringExt(EconomyCategoryType category) {
    static constexpr std::array<std::string_view, 3> names{"shop", "inventory", "offer"};
    return NameAt(names, static_cast<int64_t>(category));
}

std::string GameExtensions::ToString(ClaimableRewardType type) {
    static constexpr std::array<std::string_view, 3> names{"referral", "progression", "general"};
    return NameAt(names, static_cast<int64_t>(type));
}

std::string GameExtensions::ToStringFarsi(InventoryRarityType rarity) {
    static constexpr std::array<std::string_view, 4> names{"معمولی", "خاص", "کمیاب", "شاهکار"};
    return NameAt(names, static_cast<int64_t>(rarity));
}

std::string GameExtensions::ToStringFarsi(InventoryItemType type) {
    // A new item type needs its name at the matching position; one added past the end of the table
    // shows as empty text.
    static constexpr std::array<std::string_view, 9> names{"آواتار", "فریم", "بنر",    "لوگو", "نشان",
                                                           "خط",     "بورد", "استیکر", "چت"};
    return NameAt(names, static_cast<int64_t>(type));
}

std::string GameExtensions::ToStringFarsi(GroupMemberStatus status) {
    static constexpr std::array<std::string_view, 4> names{"رئیس", "معاون", "عضو", "درخواست"};
    return NameAt(names, static_cast<int64_t>(status));
}

std::string GameExtensions::GroupLocationToFarsiName(int32_t location) {
    static constexpr std::array<std::string_view, 32> names{
        "انتخاب نشده",       "آذربایجان شرقی", "آذربایجان غربی", "اردبیل",      "اصفهان",
        "البرز",             "ایلام",           "بوشهر",           "تهران",       "چهارمحال و بختیاری",
        "خراسان جنوبی",      "خراسان رضوی",     "خراسان شمالی",    "خوزستان",     "زنجان",
        "سمنان",             "سیستان و بلوچستان", "فارس",           "قزوین",       "قم",
        "کردستان",           "کرمان",           "کرمانشاه",        "کهگیلویه و بویراحمد", "گلستان",
        "گیلان",             "لرستان",          "مازندران",        "مرکزی",       "هرمزگان",
        "همدان",             "یزد"};
    // Unlike NameAt, an unknown number still gives a text: 8 is Tehran, while 0, -1 and 32 all
    // give entry 0, "not selected".
    return location >= 1 && location <= 31 ? std::string(names[static_cast<size_t>(location)])
                                           : std::string(names[0]);
}

std::string GameExtensions::ToEventCategoryName(const ArenaItem& arena) {
    // The box count is written twice, so 6 boxes and 2 players end the key in "_6_6_2".
    const std::string boxes = std::to_string(arena.boxCount);
    return MemberName(arena.arenaType) + "_" + boxes + "_" + boxes + "_" + std::to_string(arena.playerCount);
}

bool GameExtensions::IsInventory(const VirtualCurrency& currency) {
    // A range test: it relies on the inventory kinds lying together between Avatar and Chat, and
    // any enumerator placed between them counts as inventory too.
    const auto type = static_cast<int32_t>(currency.Type);
    return type >= static_cast<int32_t>(CurrencyType::Avatar) && type <= static_cast<int32_t>(CurrencyType::Chat);
}

std::optional<CurrencyData> GameExtensions::GetValidCurrencyData(const std::vector<CurrencyData>& list) {
    // Only the first entry decides. If its amount is zero or negative the result is empty, even
    // when a later entry is positive.
    if (list.empty() || list.front().Amount <= 0) return std::nullopt;
    return list.front();
}

std::shared_ptr<StoreItem> GameExtensions::GetStoreItemToPurchaseThisAmount(int32_t amount, CurrencyType type) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    // Without a manager there is no dictionary to search, so shop becomes a default iterator;
    // decltype does not evaluate its operand. The test below must check nakama first, before that
    // iterator is compared or followed.
    const auto shop = nakama ? nakama->economyDictionary.find(EconomyCategoryType::Shop)
                             : decltype(nakama->economyDictionary.end()){};
    if (!nakama || shop == nakama->economyDictionary.end() || shop->second.Empty()) {
        GlobalLogger::LogWarning("GetStoreItemToPurchaseThisAmount: the shop list is not loaded");
        return nullptr;
    }
    // Looks for the smallest pack that covers the amount: for 100, packs of 80, 120 and 150 give
    // the 120 one, with a surplus of 20. When every pack is too small the result is null, without
    // the warning logged for an unloaded shop.
    std::shared_ptr<StoreItem> best;
    int64_t bestSurplus = 0;
    for (const auto& [name, item] : shop->second) {
        if (!item || item->Reward.Currencies.empty()) continue;
        // A pack is judged by its first currency alone; a matching one further down its reward is
        // not seen.
        const auto& first = item->Reward.Currencies.front();
        if (first.CurrencyType != type) continue;
        // Widened before subtracting so that extreme amounts cannot overflow.
        const int64_t surplus = static_cast<int64_t>(first.Amount) - amount;
        if (surplus < 0) continue;
        if (!best || surplus < bestSurplus) {  // strictly less: the earlier pack wins a tie
            best = item;
            bestSurplus = surplus;
        }
    }
    return best;
}

std::string GameExtensions::ToStringFarsiItemName(const StoreItem& item) {
    // An item with no name reads "empty" in Persian, while a name that is no coin or gem pack
    // gives an empty string.
    if (item.ItemName.empty()) return "خالی";
    if (const int n = PackNumber(item.ItemName, "coin")) return "بسته سکه " + std::to_string(n);
    if (const int n = PackNumber(item.ItemName, "gem")) return "بسته الماس " + std::to_string(n);
    return {};
}

ShopCurrencyTypeEnum GameExtensions::ToShopCurrencyTypeEnum(const StoreItem& item) {
    if (const int n = PackNumber(item.ItemName, "coin")) {
        // Relies on the six pack enumerators following Coin in order, so coin pack 3 is Coin + 3;
        // the gem packs follow Gem likewise.
        return static_cast<ShopCurrencyTypeEnum>(static_cast<int32_t>(ShopCurrencyTypeEnum::Coin) + n);
    }
    if (const int n = PackNumber(item.ItemName, "gem")) {
        return static_cast<ShopCurrencyTypeEnum>(static_cast<int32_t>(ShopCurrencyTypeEnum::Gem) + n);
    }
    // Plain Coin marks an item that is neither kind of pack, as coin packs start at Coin + 1.
    return ShopCurrencyTypeEnum::Coin;
}

// Coins and gems are split among the players, XP goes to each in full, and other kinds are
// dropped, so the result can be shorter than the input. Order is kept and repeated currencies are
// not merged.
std::vector<VirtualCurrency> GameExtensions::GetRewardsDraws(const std::vector<VirtualCurrency>& rewards,
                                                             int32_t players) {
    std::vector<VirtualCurrency> shares;
    for (const auto& reward : rewards) {
        switch (reward.Type) {
            case CurrencyType::Coin:
            case CurrencyType::Gem:
                shares.emplace_back(reward.Type, DrawShare(reward.Type, reward.Amount, players));
                break;
            case CurrencyType::XP: shares.push_back(reward); break;
            default: break;
        }
    }
    return shares;
}
