/*
 * Decides whether a wallet covers an arena's entry fee and words the failure of a join; both
 * functions are pure and depend on their arguments alone.
 */
#include "party/PartyInviteRules.h"

PartyInviteFee CheckPartyInviteFee(const ArenaItem& arena, const Wallet& wallet) {
    const auto& fee = arena.feeCurrencyData;
    switch (fee.CurrencyType) {
        case CurrencyType::Coin:
            // An equal balance is enough: a fee of 100 passes with 100 coins and is Short with 99.
            return wallet.Coins >= fee.Amount ? PartyInviteFee::Enough : PartyInviteFee::Short;
        case CurrencyType::Gem:
            return wallet.Gems >= fee.Amount ? PartyInviteFee::Enough : PartyInviteFee::Short;
        default:
            return PartyInviteFee::Unpayable;
    }
}

std::string JoinPartyFailureMessage(JoinPartyStatus status) {
    std::string reason;
    switch (status) {
        case JoinPartyStatus::Ok:
            return {};
        case JoinPartyStatus::PartyFull_Error:
            reason = "ظرفیت اتاق بازی تکمیل شده!";
            break;
        case JoinPartyStatus::InvalidPartyId_Error:
            reason = "در اتصال به اتاق بازی مشکلی هست!";
            break;
        case JoinPartyStatus::PartyNotFound_Error:
            reason = "اتاق بازی پیدا نشد!";
            break;
        // Shares its text with default, so a status value outside the enumeration still yields a
        // message.
        case JoinPartyStatus::UnCaught_Error:
        default:
            reason = "در پیوستن به اتاق بازی مشکلی هست!";
            break;
    }
    // The offset keeps the status readable from the code: a status with value 3 prints 203.
    return reason + "\r\nکد خطا : " + std::to_string(200 + static_cast<int32_t>(status));
}
