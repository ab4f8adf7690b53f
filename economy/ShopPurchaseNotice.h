#pragma once
// What the shop tab and the pack offer do once a pack's purchase has ended: reload the player's
// profile and wallet (the top bar follows the wallet event) and say how it went in a timed
// message over the current dialogs. Neither needs the screen that started the purchase.
#include <string>

namespace ShopPurchaseNotice {

// Starts the reload without waiting for it; a failure is logged.
void RefreshWallet();
// A `seconds` long Popup_Message over the dialogs up; a log line when no screen can show it.
void ShowMessage(float seconds, const std::string& title, const std::string& text);

}  // namespace ShopPurchaseNotice
