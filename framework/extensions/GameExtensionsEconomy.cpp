// GameExtensions: store packs, prices and the draw reward share.
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"

namespace {

// Product ids are matched against this prefix to the letter, so changing it makes PackNumber give
// 0 for the present ids.
constexpr std::string_view kPackPrefix = "com.vorlane.pemtar.";

// The pack number 1 to 6 of "com.vorlane.pemtar.<kind>N", or 0.
int PackNumber(std::string_view productId, std::string_view kind) {
    // The length leaves room for exactly one character after the kind, so the prefix with "coin3"
    // gives 3 and with "coin12" gives 0. It also keeps the substr calls below within the text.
    if (productId.size() != kPackPrefix.size() + kind.size() + 1) return 0;
    if (productId.substr(0, kPackPrefix.size()) != kPackPrefix) return 0;
    if (productId.substr(kPackPrefix.size(), kind.size()) != kind) return 0;
    const char n = productId.back();
    return n >= '1' && n <= '6' ? n - '0' : 0;
}

// One player's part of a drawn pot, cut down to a multiple of ten unless that would leave nothing.
// An amount of 100 for 3 players gives a pot of 70, a share of 23 and a result of 20. An amount of
// 30 for 4 players gives 21, then 5, and stays 5.
int32_t DrawShare(CurrencyType type, int32_t amount, int32_t players) {
    // 70% of the pot, in whole numbers so that 30 gives 21 and not 20.999...
    const int64_t pot = static_cast<int64_t>(amount) * 7 / 10;
    // Zero players gives a share of 0 instead of a division by zero.
    int64_t share = players == 0 ? 0 : pot / players;
    const int64_t rounded = share - share % 10;
    if (rounded != 0) share = rounded;
    const std::string kind = type == CurrencyType::Coin ? "Coin" : "Gem";
    GlobalLogger::Log("GetRewardsTie " + kind + " rewardSeventry : " + std::to_string(pot));
    GlobalLogger::Log("GetRewardsTie " + kind + " reward : " + std::to_string(share));
    return static_cast<int32_t>(share);
}

}  // namespace

bool GameExtensions::IsInventory(const VirtualCurrency& currency) {
    // A range test on the numeric values: it depends on the order of the enumeration, and a member
    // placed between Avatar and Chat counts as inventory.
    const auto type = static_cast<int32_t>(currency.Type);
    return type >= static_cast<int32_t>(CurrencyType::Avatar) && type <= static_cast<int32_t>(CurrencyType::Chat);
}

std::optional<CurrencyData> GameExtensions::GetValidCurrencyData(const std::vector<CurrencyData>& list) {
    // Only the first entry is looked at; a list that starts with an amount of zero or less gives
    // none, whatever follows.
    if (list.empty() || list.front().Amount <= 0) return std::nullopt;
    return list.front();
}

// Finds the pack that covers the amount with the least left over, judging each pack by its first
// currency only. For 500 with packs of 400, 600 and 1000 it picks 600. It gives null when the shop
// is not loaded or no pack is large enough.
std::shared_ptr<StoreItem> GameExtensions::GetStoreItemToPurchaseThisAmount(int32_t amount, CurrencyType type) {
    auto nakama = IGameServer::Find();
    const auto shop = nakama ? nakama->FindStoreList(EconomyCategoryType::Shop) : nullptr;
    if (!shop || shop->Empty()) {
        GlobalLogger::LogWarning("GetStoreItemToPurchaseThisAmount: the shop list is not loaded");
        return nullptr;
    }
    std::shared_ptr<StoreItem> best;
    int64_t bestSurplus = 0;
    for (const auto& [name, item] : *shop) {
        if (!item || item->Reward.Currencies.empty()) continue;
        const auto& first = item->Reward.Currencies.front();
        if (first.CurrencyType != type) continue;
        // Widened to 64 bits so that the subtraction cannot overflow.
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
    // An empty name gets a word of its own, while a name that is no known pack gives an empty
    // text.
    if (item.ItemName.empty()) return "خالی";
    if (const int n = PackNumber(item.ItemName, "coin")) return "بسته سکه " + std::to_string(n);
    if (const int n = PackNumber(item.ItemName, "gem")) return "بسته الماس " + std::to_string(n);
    return {};
}

ShopCurrencyTypeEnum GameExtensions::ToShopCurrencyTypeEnum(const StoreItem& item) {
    if (const int n = PackNumber(item.ItemName, "coin")) {
        // Pack N is taken as the value N after Coin, so the members for packs 1 to 6 have to
        // follow Coin without a gap; the same goes for Gem below.
        return static_cast<ShopCurrencyTypeEnum>(static_cast<int32_t>(ShopCurrencyTypeEnum::Coin) + n);
    }
    if (const int n = PackNumber(item.ItemName, "gem")) {
        return static_cast<ShopCurrencyTypeEnum>(static_cast<int32_t>(ShopCurrencyTypeEnum::Gem) + n);
    }
    // An item that is no known pack also ends as plain Coin, so the result alone does not tell the
    // two apart.
    return ShopCurrencyTypeEnum::Coin;
}

// Coins and gems are split by DrawShare, XP is passed on undivided and other kinds are dropped.
// The order of the rewards is kept, but the result can be shorter than the input.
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
