#pragma once
// A small file made once per installation and read on every later run (the protected store's key,
// the device id). Two first runs at once agree on one file; a file that is there but damaged is
// moved aside and made again.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace detail {

struct InstallationFileRules {
    std::string_view what;                                   // for log lines: "the protected store's key"
    std::function<bool(std::string_view)> isWellFormed;      // checks the bytes read
    std::function<std::optional<std::string>()> make;        // the bytes of a new file
    bool ownerOnly = false;                                  // tighten a file others may read
};

// The file's bytes; nothing when it can neither be read nor made (the reason is logged).
[[nodiscard]] std::optional<std::string> LoadOrCreateInstallationFile(const std::filesystem::path& file,
                                                                      const InstallationFileRules& rules);

}  // namespace detail
