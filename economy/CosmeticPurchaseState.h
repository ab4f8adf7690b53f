#pragma once
// Whether a cosmetic of the catalogue can be bought in the store, never, or only from an offer.
enum class CosmeticPurchaseStateEnumType { Purchasable = 0, NonPurchasable = 1, OfferOnly = 2 };

struct CosmeticPurchaseState {
    CosmeticPurchaseStateEnumType PurchaseState = CosmeticPurchaseStateEnumType::Purchasable;
};
