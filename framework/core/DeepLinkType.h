#pragma once
// The kinds of the app's own links, by their three-digit code. The web payment's return links
// are the only ones so far.
#include <cstdint>

enum class DeepLinkType : int32_t { None = -1, ZarinpalSuccess = 300, ZarinpalFail = 333 };
