/*
 * Measures names by decoding UTF-8 and picks the rename route, keeping no state.
 */
#include "server/DisplayNameRule.h"

#include "engine/render/Utf8.h"

namespace DisplayNameRule {

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    // Next moves pos forward; U+1F600 adds 2, so seven of them plus "a" make 15.
    for (size_t pos = 0; pos < text.size();) units += utf8::Next(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

bool CanSubmit(std::string_view name) {
    const size_t length = Utf16Length(name);
    return length >= 1 && length <= kMaxLength;
}

RenamePath ChooseRenamePath(bool free, int64_t coins) {
    if (free) return RenamePath::Free;
    return coins >= kPaidPrice ? RenamePath::Paid : RenamePath::Shop;
}

}  // namespace DisplayNameRule
