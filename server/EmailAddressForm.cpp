#include "server/EmailAddressForm.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <idn2.h>

#include "engine/render/Utf8.h"

namespace {

// An ASCII domain name has at most 253 octets; a domain typed in Unicode cannot be longer than
// a few bytes per output character without being made of characters that IDNA drops, so longer
// input is refused before it reaches the conversion.
constexpr size_t kMaxDomainBytes = 1024;

// White space as the players' keyboards produce it: the C0 spaces, NEL and the Unicode space,
// line and paragraph separators.
bool IsWhiteSpace(char32_t c) {
    if (c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool HasWhiteSpace(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        if (IsWhiteSpace(utf8::Next(text, pos))) return true;
    }
    return false;
}

bool IsBlank(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        if (!IsWhiteSpace(utf8::Next(text, pos))) return false;
    }
    return true;
}

// IDNA rejects an empty label; only the root's, after a final dot, may be empty.
bool HasEmptyLabel(std::string_view domain) {
    if (domain.empty() || domain.front() == '.') return true;
    return domain.find("..") != std::string_view::npos;
}

// The domain's ASCII form (lower-cased, each Unicode label in Punycode), or none when IDNA
// refuses it.
std::optional<std::string> ToAsciiDomain(std::string_view domain) {
    if (domain.size() > kMaxDomainBytes || HasEmptyLabel(domain)) return std::nullopt;
    const std::string input(domain);
    char* output = nullptr;
    const int rc = idn2_to_ascii_8z(input.c_str(), &output, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    std::unique_ptr<char, decltype(&std::free)> owned(output, &std::free);
    if (rc != IDN2_OK || output == nullptr) return std::nullopt;
    return std::string(output);
}

// Some dot of the domain has at least one character on either side.
bool HasInnerDot(std::string_view domain) {
    if (domain.size() < 3) return false;
    return domain.substr(1, domain.size() - 2).find('.') != std::string_view::npos;
}

}  // namespace

bool IsMailValid(std::string_view emailaddress) {
    if (IsBlank(emailaddress)) return false;
    const size_t at = emailaddress.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == emailaddress.size()) return false;
    const std::string_view domain = emailaddress.substr(at + 1);
    if (domain.find('@') != std::string_view::npos || HasWhiteSpace(emailaddress)) return false;
    const auto ascii = ToAsciiDomain(domain);
    if (!ascii) return false;
    // The conversion may map a character to '@' or to white space; the converted address is
    // what must have the form.
    if (ascii->find('@') != std::string::npos || HasWhiteSpace(*ascii)) return false;
    return HasInnerDot(*ascii);
}
