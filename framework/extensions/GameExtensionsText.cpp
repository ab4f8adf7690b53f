// GameExtensions: Persian digits, short amounts, prices and level texts.
#include <cstdlib>

#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "server/NakamaUserData.h"

namespace {

constexpr std::string_view kToman = "تومان";
constexpr std::string_view kFinalLevel = "سطح نهایی";

// Digits with a comma every three from the right; a minus sign stays in front.
std::string GroupThousands(int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so that the most negative value has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

// The running facade, which holds the level table, or null with a log line naming the caller.
std::shared_ptr<IGameServer> LevelTableOwner(std::string_view caller) {
    auto nakama = IGameServer::Find();
    if (!nakama) GlobalLogger::LogWarning(std::string(caller) + ": no NakamaManager, no level table");
    return nakama;
}

struct LevelSpan {
    enum class Kind { Missing, Top, Inside } kind = Kind::Missing;
    int64_t earned = 0;
    int64_t span = 0;
};

LevelSpan ReadLevelSpan(std::string_view caller, int32_t level, int64_t xp) {
    const auto owner = LevelTableOwner(caller);
    if (!owner) return {};
    const auto levels = owner->LevelXPTable();
    if (!levels) return {};
    const auto& table = *levels;
    const auto here = table.find(level);
    if (here == table.end()) {
        GlobalLogger::LogWarning(std::string(caller) + ": level " + std::to_string(level) +
                                 " is not in the level table");
        return {};
    }
    const auto next = table.find(level + 1);
    if (next == table.end()) return {LevelSpan::Kind::Top, 1, 1};
    return {LevelSpan::Kind::Inside, xp - here->second.first, next->second.first - here->second.first};
}

// The own profile's level and XP, or none with a log line.
std::optional<std::pair<int32_t, int64_t>> OwnLevel(std::string_view caller) {
    auto nakama = IGameServer::Find();
    auto self = nakama ? nakama->SelfUserData() : nullptr;
    if (!self) {
        GlobalLogger::LogWarning(std::string(caller) + ": the own profile is not loaded");
        return std::nullopt;
    }
    return std::pair<int32_t, int64_t>{self->Level, self->XP};
}

}  // namespace

std::string GameExtensions::ToFixFarsi(std::string_view input, bool preserveNumbers, bool fixTextTags) {
    if (input.empty() || preserveNumbers) return std::string(input);
    std::string output;
    output.reserve(input.size() * 2);
    bool insideTag = false;
    for (size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (fixTextTags) {
            // A '<' opens a tag only when a '>' closes it; otherwise it is text like any other.
            if (!insideTag && c == '<' && input.find('>', i + 1) != std::string_view::npos) insideTag = true;
            else if (insideTag && c == '>') insideTag = false;
        }
        if (!insideTag && c >= '0' && c <= '9') {
            // U+06F0 EXTENDED ARABIC-INDIC DIGIT ZERO and on, as UTF-8.
            output += static_cast<char>(0xDB);
            output += static_cast<char>(0xB0 + (c - '0'));
        } else {
            output += c;
        }
    }
    return output;
}

std::string GameExtensions::GetNumericDisplayAmountFromRaw(std::string_view numString) {
    if (numString == "-" || numString.size() <= 4) return std::string(numString);
    const size_t length = numString.size();
    size_t groups = length / 3;
    if (length % 3 == 0) groups -= 1;
    const std::string_view leading = numString.substr(0, length - groups * 3);
    const char digit = numString[leading.size()];  // first digit of the last group dropped
    static constexpr std::array<std::string_view, 5> words{"", "هزار", "میلیون", "میلیارد", "تریلیون"};
    const std::string_view word = groups < words.size() ? words[groups] : std::string_view{};
    std::string result(leading);
    result += '.';
    result += digit;
    result += ' ';
    result += word;
    return result;
}

std::string GameExtensions::GetDisplayPriceForShop(int64_t price) {
    return ToFixFarsi(GroupThousands(price), false, true) + " " + std::string(kToman);
}

std::string GameExtensions::GetDisplayPriceFromNumeric(int64_t price) {
    // Zero shows no digits at all, as the "#,#" pattern of the price lists does.
    const std::string number = price == 0 ? std::string{} : GroupThousands(price);
    return number + " " + std::string(kToman);
}

StarTypeEnum GameExtensions::ReturnLevelStarType(int32_t level) {
    if (level >= 1 && level <= 15) return StarTypeEnum::Star_1;
    if (level >= 16 && level <= 30) return StarTypeEnum::Star_2;
    if (level >= 31 && level <= 45) return StarTypeEnum::Star_3;
    return StarTypeEnum::Star_4;
}

std::string GameExtensions::ReturnLevelXPString(int32_t level, int64_t xp) {
    const auto span = ReadLevelSpan("ReturnLevelXPString", level, xp);
    switch (span.kind) {
        case LevelSpan::Kind::Missing: return {};
        case LevelSpan::Kind::Top: return std::string(kFinalLevel);
        case LevelSpan::Kind::Inside: break;
    }
    return std::to_string(span.earned) + "/" + std::to_string(span.span);
}

std::string GameExtensions::ReturnLevelXPString() {
    const auto own = OwnLevel("ReturnLevelXPString");
    return own ? ReturnLevelXPString(own->first, own->second) : std::string{};
}

std::pair<int64_t, int64_t> GameExtensions::ReturnLevelProgressString(int32_t level, int64_t xp) {
    const auto span = ReadLevelSpan("ReturnLevelProgressString", level, xp);
    if (span.kind == LevelSpan::Kind::Missing) return {0, 1};
    return {span.earned, span.span};
}

std::pair<int64_t, int64_t> GameExtensions::ReturnLevelProgressString() {
    const auto own = OwnLevel("ReturnLevelProgressString");
    return own ? ReturnLevelProgressString(own->first, own->second) : std::pair<int64_t, int64_t>{0, 1};
}
