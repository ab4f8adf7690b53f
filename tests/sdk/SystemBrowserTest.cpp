// The desktop's browser behind the outside-apps stand-in: which opener is found, which addresses
// it may be given, and what the stand-in does with and without a browser.
#include "sdk/external/SystemBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "sdk/external/ExternalApps.h"
#include "sdk/outbox/Outbox.h"
#include "tests/sdk/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Records what it was asked to open; `available` false plays a desktop without a browser.
class RecordingBrowser final : public ISystemBrowser {
public:
    explicit RecordingBrowser(bool available) : available(available) {}
    bool Open(const std::string& address) override {
        // A refused address is not recorded, so `opened` stays empty when no browser is there.
        if (!available) return false;
        opened.push_back(address);
        return true;
    }
    bool available;
    std::vector<std::string> opened;
};

// Writes a small script named xdg-open and then replaces its permission bits with exactly those
// given. The stream is a temporary, closed at the end of its statement, so the file is complete
// before its permissions change.
void MakeOpener(const fs::path& folder, fs::perms permissions) {
    fs::create_directories(folder);
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(folder / "xdg-open", permissions);
}

TEST(XdgOpenBrowser, FindsTheFirstExecutableOpenerOnAbsoluteFoldersOfThePath) {
    TempFolder temp;
    const fs::path none = temp.Path() / "none";
    const fs::path plain = temp.Path() / "plain";
    const fs::path first = temp.Path() / "first";
    const fs::path second = temp.Path() / "second";
    fs::create_directories(none);
    // The right name but no execute bit: a search that looked at names alone would stop here
    // instead of going on to `second`.
    MakeOpener(plain, fs::perms::owner_read | fs::perms::owner_write);
    MakeOpener(first, fs::perms::owner_all);
    MakeOpener(second, fs::perms::owner_all);
    struct Case {
        const char* name;
        std::string path;
        std::string found;
    };
    // In the row with "::", `none` holds no opener and the empty entry between the colons is
    // passed over, so `first` wins before `second` is reached. A search that finds nothing gives
    // an empty string, not an error.
    const std::vector<Case> cases{
        {"no opener anywhere", none.string(), ""},
        {"an empty path", "", ""},
        {"one that cannot be run is passed over", plain.string() + ":" + second.string(), (second / "xdg-open").string()},
        {"the first of two", none.string() + "::" + first.string() + ":" + second.string(), (first / "xdg-open").string()},
        {"a relative folder is never searched", "relative:" + none.string(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XdgOpenBrowser::FindOpener(c.path), c.found);
    }
}

TEST(XdgOpenBrowser, IsGivenOnlyWebAndMailAddresses) {
    struct Case {
        std::string address;
        bool openable;
    };
    const std::vector<Case> cases{
        {"http://127.0.0.1:7810/v1/api/pay/zarinpal?token=a_b_1", true},
        {"HTTPS://pemtar.example/varsi", true},
        {"mailto:support@pemtar.example?subject=&body=x", true},
        {"https://", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://pemtar.example/\nsecond line", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(XdgOpenBrowser::IsOpenable(c.address), c.openable);
    }
}

TEST(XdgOpenBrowser, WithoutAnOpenerOpensNothing) {
    TempFolder temp;
    // The constructor takes the folders to search, here one fresh folder without an opener. The
    // address below has an accepted scheme, so Open fails for want of an opener and not because of
    // the address.
    XdgOpenBrowser browser(temp.Path().string());
    EXPECT_TRUE(browser.Opener().empty());
    EXPECT_FALSE(browser.Open("https://pemtar.example/"));
}

TEST(DesktopExternalApps, HandsAPageToTheBrowserAndStillRecordsIt) {
    // `browserThere` sets how the RecordingBrowser answers, while `withBrowser` decides whether
    // the apps are given one at all. A browser that refuses and a null browser must lead to the
    // same log line.
    struct Case {
        const char* name;
        bool browserThere;
        bool withBrowser;
        const char* line;
    };
    const std::vector<Case> cases{
        {"a browser", true, true, "External: open http://127.0.0.1:7810/v1/api/pay/zarinpal in the browser"},
        {"a browser that opens nothing", false, true, "(no browser: recorded in the outbox only)"},
        {"no browser at all", false, false, "(no browser: recorded in the outbox only)"},
    };
    const std::string link = "http://127.0.0.1:7810/v1/api/pay/zarinpal?token=user_sku_1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The console capture and the outbox are made anew for each case, so a line or entry left
        // by one case cannot satisfy the next.
        ConsoleCapture console;
        auto outbox = std::make_shared<MemoryOutbox>();
        auto browser = std::make_shared<RecordingBrowser>(c.browserThere);
        // `browser` exists even when the apps get nullptr, so `opened` can be checked in all three
        // cases.
        DesktopExternalApps apps(outbox, c.withBrowser ? browser : nullptr);
        apps.OpenURL(link);
        EXPECT_EQ(browser->opened, c.browserThere ? std::vector<std::string>{link} : std::vector<std::string>{});
        EXPECT_TRUE(console.Contains(c.line));
        EXPECT_FALSE(console.Contains("user_sku_1")) << "the query stays out of the log";
        ASSERT_EQ(outbox->Entries().size(), 1u);
        // Unlike the log line, which stops before the "?", the outbox entry keeps the whole link
        // with its query.
        EXPECT_EQ(outbox->Entries()[0].fields["address"], link);
    }
}

}  // namespace
