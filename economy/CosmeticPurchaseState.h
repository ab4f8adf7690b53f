#pragma once
// How a cosmetic of the catalogue that the player does not own can be obtained: bought in the
// store, earned through a dialog (SourcePanel), or only from an offer.
#include <string>

enum class CosmeticPurchaseStateEnumType { Purchasable = 0, NonPurchasable = 1, OfferOnly = 2 };

struct CosmeticPurchaseState {
    CosmeticPurchaseStateEnumType PurchaseState = CosmeticPurchaseStateEnumType::Purchasable;
    // The dialog through which a non-purchasable item is earned ("Popup_Referral",
    // "Popup_Progression"); other texts name nothing the client opens.
    std::string SourcePanel;
    std::string Description;
};
