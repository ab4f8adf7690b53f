// GameExtensions: names of enumerations and provinces.
#include "framework/extensions/GameExtensionsNames.h"

namespace {

// The entry at `index` of a table of names, or the empty text outside it.
template <size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int64_t index) {
    // The index stays signed until both bounds are checked; cast first, -1 would become a huge
    // size_t. With three names, 2 gives the last one and 3 the empty text.
    return index >= 0 && index < static_cast<int64_t>(N) ? std::string(names[static_cast<size_t>(index)])
                                                          : std::string{};
}

}  // namespace

// The enumerator's number is the position in the table, so the names have to stay in the order of
// the enumeration: 0 gives "shop", 2 gives "offer".
std::string GameExtensions::ToStringExt(EconomyCategoryType category) {
    static constexpr std::array<std::string_view, 3> names{"shop", "inventory", "offer"};
    return NameAt(names, static_cast<int64_t>(category));
}

// A new enumerator gives the empty text until its name is added at the same position here.
std::string GameExtensions::ToString(ClaimableRewardType type) {
    static constexpr std::array<std::string_view, 3> names{"referral", "progression", "general"};
    return NameAt(names, static_cast<int64_t>(type));
}

std::string GameExtensions::ToStringFarsi(InventoryRarityType rarity) {
    static constexpr std::array<std::string_view, 4> names{"معمولی", "خاص", "کمیاب", "شاهکار"};
    return NameAt(names, static_cast<int64_t>(rarity));
}

// Nine names for the values 0 to 8; inserting one in the middle shifts the name of each later
// value.
std::string GameExtensions::ToStringFarsi(InventoryItemType type) {
    static constexpr std::array<std::string_view, 9> names{"آواتار", "فریم", "بنر",    "لوگو", "نشان",
                                                           "خط",     "بورد", "استیکر", "چت"};
    return NameAt(names, static_cast<int64_t>(type));
}

std::string GameExtensions::ToStringFarsi(GroupMemberStatus status) {
    static constexpr std::array<std::string_view, 4> names{"رئیس", "معاون", "عضو", "درخواست"};
    return NameAt(names, static_cast<int64_t>(status));
}

// Entry 0 is the text for no choice and the provinces follow from 1, so 8 gives "تهران" and 31
// gives "یزد".
std::string GameExtensions::GroupLocationToFarsiName(int32_t location) {
    static constexpr std::array<std::string_view, 32> names{
        "انتخاب نشده",       "آذربایجان شرقی", "آذربایجان غربی", "اردبیل",      "اصفهان",
        "البرز",             "ایلام",           "بوشهر",           "تهران",       "چهارمحال و بختیاری",
        "خراسان جنوبی",      "خراسان رضوی",     "خراسان شمالی",    "خوزستان",     "زنجان",
        "سمنان",             "سیستان و بلوچستان", "فارس",           "قزوین",       "قم",
        "کردستان",           "کرمان",           "کرمانشاه",        "کهگیلویه و بویراحمد", "گلستان",
        "گیلان",             "لرستان",          "مازندران",        "مرکزی",       "هرمزگان",
        "همدان",             "یزد"};
    // NameAt is not used because a number out of range, such as -1 or 32, has to give entry 0 and
    // not the empty text.
    return location >= 1 && location <= 31 ? std::string(names[static_cast<size_t>(location)])
                                           : std::string(names[0]);
}

// The box count is written twice on purpose of the key's format: 3 boxes and 2 players end the key
// in "_3_3_2".
std::string GameExtensions::ToEventCategoryName(const ArenaItem& arena) {
    const std::string boxes = std::to_string(arena.boxCount);
    return MemberName(arena.arenaType) + "_" + boxes + "_" + boxes + "_" + std::to_string(arena.playerCount);
}
