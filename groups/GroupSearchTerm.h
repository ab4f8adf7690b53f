#pragma once
// The check of a typed group search term, shared by the group tab and the search dialog: an
// empty term and one of 16 characters or more are refused with their short message (and the
// suggestions listed again); any other term, blanks included, is searched as typed.
#include <string>
#include <string_view>

enum class GroupSearchTermCheck { Empty, TooLong, Search };

struct GroupSearchTerm {
    static constexpr const char* kEmptyMessage = "نام اتحاد نمیتواند خالی باشد";
    static constexpr const char* kTooLongMessage = "نام اتحاد باید تا 15 کاراکتر باشد!!";
    static constexpr size_t kMaxLength = 15;  // characters (code points)

    [[nodiscard]] static GroupSearchTermCheck Check(std::string_view term);
    // The short message over the current dialogs for a refused term; nothing for a search.
    static void ShowRefusal(GroupSearchTermCheck check);
};
