#pragma once
// What the rename dialog decides before anything is sent: whether a name may be sent at all
// (length only: the server judges the rest) and which way a rename goes.
#include <cstdint>
#include <string_view>

namespace DisplayNameRule {

constexpr size_t kMaxLength = 15;      // in 16-bit text units, as the server counts
constexpr int64_t kPaidPrice = 10000;  // coins for every rename after the free one

// The text's length in 16-bit units (a character beyond the basic plane counts two).
[[nodiscard]] size_t Utf16Length(std::string_view text);
// 1 to 15 units.
[[nodiscard]] bool CanSubmit(std::string_view name);

enum class RenamePath { Free, Paid, Shop };
// Free when the free rename is still open (whatever the wallet holds), paid with at least the
// price in coins, otherwise the shop: nothing is sent.
[[nodiscard]] RenamePath ChooseRenamePath(bool free, int64_t coins);

}  // namespace DisplayNameRule
