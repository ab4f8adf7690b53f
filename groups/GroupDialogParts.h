#pragma once
// What the group's settings dialogs (create, edit, rename) share: the name and description
// rules, the price slot and the wallet test, the picture, province and open-flag looks, the two
// pickers' buttons and the short message over the dialogs.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "groups/GroupAvatarEnum.h"
#include "groups/GroupLocationEnum.h"
#include "server/CurrencyData.h"

class AssetLoader;
class Button;
class Image;
class Text;
struct Wallet;

namespace GroupDialogParts {

inline constexpr size_t kNameMin = 3, kNameMax = 15;  // in 16-bit text units, as the server counts
inline constexpr size_t kDescriptionMax = 115;
inline constexpr const char* kNameLengthError = "نام اتحاد باید بین 3 تا 15 کاراکتر باشد!!";
inline constexpr const char* kNameTakenError = "اتحاد دیگهای با همین نام وجود داره!!";
inline constexpr const char* kDescriptionTooLong = "توضیحات اتحاد نمیتواند بیشتر از 115 کاراکتر باشد!!";
inline constexpr const char* kNameCheckFailed = "بررسی نام با مشکل مواجه شد، دوباره تلاش کن";
inline constexpr const char* kNoPrice = "قیمت این کار هنوز از سرور نرسیده، کمی بعد دوباره تلاش کن";
inline constexpr const char* kOpenText = "عمومی";
inline constexpr const char* kClosedText = "خصوصی";

// 3 to 15 units; blanks count as any other character.
[[nodiscard]] bool NameLengthAccepted(std::string_view name);
[[nodiscard]] bool DescriptionAccepted(std::string_view description);

// The price as "<amount> سکه" or "<amount> الماس" in Persian digits with its currency's
// picture; without a coin or gem price the slot says the price is unknown.
void ShowPrice(AssetLoader* loader, Text* costText, Image* costIcon, const std::optional<CurrencyData>& price);
// A coin or gem price the wallet holds at least; any other price is not affordable.
[[nodiscard]] bool CanPay(const Wallet& wallet, const CurrencyData& price);
[[nodiscard]] bool IsCoinOrGem(const std::optional<CurrencyData>& price);

void ShowOpenState(Text* text, bool open);
// A picture value from the server's decimal text; one outside the pictures gives the first.
[[nodiscard]] int32_t AvatarFromText(std::string_view text);
// A province value from the server's decimal text; one outside the provinces gives none.
[[nodiscard]] int32_t LocationFromText(std::string_view text);
void ShowAvatar(AssetLoader* loader, Image* image, int32_t avatar);
void ShowLocation(Text* text, int32_t location);
// The value a picker's choice leaves: the previous one when it closed without a choice.
[[nodiscard]] int32_t ChosenAvatar(int32_t previous, GroupAvatarEnum value);
[[nodiscard]] int32_t ChosenLocation(int32_t previous, GroupLocationEnum value);

// Both buttons of each pair lose every listener and open their picker over the dialogs:
// "BUTTON", then the picker's Setup with the callback.
void WirePickerButtons(const std::array<Button*, 2>& avatarButtons, std::function<void(GroupAvatarEnum)> onAvatar,
                       const std::array<Button*, 2>& locationButtons, std::function<void(GroupLocationEnum)> onLocation);

// Popup_SmoothMessage over the current dialogs, shaped.
void ShowShortMessage(std::string_view text);
// The design event "Group", <action>, "Open"/"Close", the picture's name, the player's level.
void SendDesignEvent(const std::string& action, bool open, int32_t avatar);
// The sink resource event of a paid group action, the player's level as item id.
void SendPriceSpent(const CurrencyData& price, const std::string& itemType);

}  // namespace GroupDialogParts
