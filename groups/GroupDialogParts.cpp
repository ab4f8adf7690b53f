/*
 * Stateless helpers for a group's name, description, price, picture and place: they check input,
 * write into widgets the caller passes, open pickers and report to analytics. Null widgets and a
 * null loader are tolerated, and that part of the display is skipped. Pictures and places are
 * handled as integer indexes; stored text that can't be used becomes 0, while an unusable picker
 * value leaves the previous choice. Services are looked up at each call, so nothing is kept
 * between calls.
 */
#include "groups/GroupDialogParts.h"

#include <charconv>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/Popup_ChooseGroupAvatar.h"
#include "groups/Popup_ChooseGroupLocation.h"
#include "server/DisplayNameRule.h"
#include "server/NakamaManager.h"
#include "server/Wallet.h"

namespace GroupDialogParts {

namespace {

std::string Fix(std::string_view text) { return GameExtensions::ToFixFarsi(text, false, true); }

// A decimal integer filling the whole text, or none.
std::optional<int32_t> Decimal(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // Both the error and the stopping point count: "7" gives 7, "7x" stops early, and "3000000000"
    // is out of range for 32 bits, so the last two give none.
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

std::string PlayerLevel() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    // Level 0 stands in when the manager or the user data is missing, so the event can still be
    // sent.
    return std::to_string(nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0);
}

template <typename Picker, typename Value>
void WirePicker(const std::array<Button*, 2>& buttons, const std::function<void(Value)>& onDone) {
    for (auto* button : buttons) {
        if (!button) continue;
        // Wiring again replaces the old callback instead of opening the picker twice; other click
        // listeners on the button are dropped too.
        button->onClick.RemoveAllListeners();
        // Each listener holds its own copy of onDone, so whatever that callback refers to must
        // live as long as the listener.
        button->onClick.AddListener([onDone] {
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* picker = coordinator ? coordinator->OpenPopup<Picker>(true) : nullptr) picker->Setup(onDone);
        });
    }
}

}  // namespace

bool NameLengthAccepted(std::string_view name) {
    // Length is in UTF-16 units, not bytes: "سلام" counts 4 although it takes 8 bytes in UTF-8.
    // Both limits are included.
    const size_t length = DisplayNameRule::Utf16Length(name);
    return length >= kNameMin && length <= kNameMax;
}

bool DescriptionAccepted(std::string_view description) {
    // There is no lower limit, so an empty description passes.
    return DisplayNameRule::Utf16Length(description) <= kDescriptionMax;
}

bool IsCoinOrGem(const std::optional<CurrencyData>& price) {
    return price && (price->CurrencyType == CurrencyType::Coin || price->CurrencyType == CurrencyType::Gem);
}

void ShowPrice(AssetLoader* loader, Text* costText, Image* costIcon, const std::optional<CurrencyData>& price) {
    // This test also covers an empty optional, which makes the dereferences below valid.
    if (!IsCoinOrGem(price)) {
        if (costText) costText->text = "نامشخص";
        if (costIcon) costIcon->GetGameObject().SetActive(false);
        return;
    }
    const bool gem = price->CurrencyType == CurrencyType::Gem;
    // Amount first, as a price reads in Persian: "۵۰۰۰ سکه".
    if (costText) costText->text = Fix(std::to_string(price->Amount)) + (gem ? " الماس" : " سکه");
    if (costIcon) {
        // An earlier call without a usable price may have hidden the icon, so it is switched on
        // again here.
        costIcon->GetGameObject().SetActive(true);
        if (loader) costIcon->sprite = gem ? loader->GetGem() : loader->GetCoin();
    }
}

// A balance equal to the price is enough: 500 coins pay a price of 500. Currencies other than
// coins and gems are refused.
bool CanPay(const Wallet& wallet, const CurrencyData& price) {
    switch (price.CurrencyType) {
        case CurrencyType::Coin: return wallet.Coins >= price.Amount;
        case CurrencyType::Gem: return wallet.Gems >= price.Amount;
        default: return false;
    }
}

void ShowOpenState(Text* text, bool open) {
    if (text) text->text = open ? kOpenText : kClosedText;
}

int32_t AvatarFromText(std::string_view text) {
    auto value = Decimal(text);
    // The last accepted index is Tractor's own, so "-1", "abc" and anything above it give 0. A
    // picture added after Tractor reads back as 0 until this bound is moved.
    const auto last = static_cast<int32_t>(GroupAvatarEnum::Tractor);
    return value && *value >= 0 && *value <= last ? *value : 0;
}

int32_t LocationFromText(std::string_view text) {
    auto value = Decimal(text);
    // Works as for the picture, with yazd as the highest index accepted.
    const auto last = static_cast<int32_t>(GroupLocationEnum::yazd);
    return value && *value >= 0 && *value <= last ? *value : 0;
}

void ShowAvatar(AssetLoader* loader, Image* image, int32_t avatar) {
    // The cast checks no range, so pass an index already bounded by AvatarFromText or
    // ChosenAvatar.
    if (image && loader) image->sprite = loader->GetGroupAvatar(static_cast<GroupAvatarEnum>(avatar));
}

void ShowLocation(Text* text, int32_t location) {
    if (text) text->text = GameExtensions::GroupLocationToFarsiName(location);
}

int32_t ChosenAvatar(int32_t previous, GroupAvatarEnum value) {
    const auto v = static_cast<int32_t>(value);
    // MAX_PLUS_ONE is itself excluded: a picker returning it, or a negative value, leaves the
    // previous picture chosen.
    return v >= 0 && v < static_cast<int32_t>(GroupAvatarEnum::MAX_PLUS_ONE) ? v : previous;
}

int32_t ChosenLocation(int32_t previous, GroupLocationEnum value) {
    const auto v = static_cast<int32_t>(value);
    return v >= 0 && v < static_cast<int32_t>(GroupLocationEnum::MAX_PLUS_ONE) ? v : previous;
}

void WirePickerButtons(const std::array<Button*, 2>& avatarButtons, std::function<void(GroupAvatarEnum)> onAvatar,
                       const std::array<Button*, 2>& locationButtons, std::function<void(GroupLocationEnum)> onLocation) {
    // Picker is named here because it can't be deduced, while the value type follows from the
    // callback. Null buttons are skipped, so a dialog may pass fewer than two.
    WirePicker<Popup_ChooseGroupAvatar>(avatarButtons, onAvatar);
    WirePicker<Popup_ChooseGroupLocation>(locationButtons, onLocation);
}

void ShowShortMessage(std::string_view text) {
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* message = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(true) : nullptr) message->Setup(Fix(text));
}

void SendDesignEvent(const std::string& action, bool open, int32_t avatar) {
    // Without a registered BIManager the event is dropped silently, so callers needn't check for
    // it.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        bi->GameAnalyticsDesign("Group", action, open ? "Open" : "Close", MemberName(static_cast<GroupAvatarEnum>(avatar)),
                                PlayerLevel());
    }
}

void SendPriceSpent(const CurrencyData& price, const std::string& itemType) {
    // The same holds for spending: a missing BIManager means no report and no error.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        bi->GameAnalyticsResource(false, price.CurrencyType, price.Amount, itemType, true, "");
    }
}

}  // namespace GroupDialogParts
