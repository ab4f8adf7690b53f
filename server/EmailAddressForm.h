#pragma once
// Whether a text has the form of an e-mail address: one "@" with something before it, no white
// space anywhere, and a domain that converts to its ASCII form (IDNA) and has a dot with a
// character on either side of it. It says nothing of whether the address exists.
//
// The check is one pass over the text and a bounded IDNA conversion, so any input, however long
// or crafted, is answered at once.
#include <string_view>

[[nodiscard]] bool IsMailValid(std::string_view emailaddress);
