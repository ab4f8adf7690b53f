#pragma once
// The desktop's own web browser, reached through xdg-open. Only web and mail addresses are handed
// over, each as one argument of the program (never through a shell), so an address can neither
// become an option of the opener nor a command. The openers it starts are reaped on later opens
// and when the browser object goes.
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

class ISystemBrowser {
public:
    virtual ~ISystemBrowser() = default;
    // False when the address was not handed to a browser (no opener, a refused address, a failed start).
    virtual bool Open(const std::string& address) = 0;
};

class XdgOpenBrowser final : public ISystemBrowser {
public:
    // The opener found on `searchPath` (a PATH value); empty when there is none.
    explicit XdgOpenBrowser(std::string_view searchPath);
    ~XdgOpenBrowser() override;
    XdgOpenBrowser(const XdgOpenBrowser&) = delete;
    XdgOpenBrowser& operator=(const XdgOpenBrowser&) = delete;

    bool Open(const std::string& address) override;

    // The first executable "xdg-open" in the ':'-separated folders of `searchPath`; empty when none.
    [[nodiscard]] static std::string FindOpener(std::string_view searchPath);
    // Whether a browser may be given `address`: http, https or mailto, no control characters.
    [[nodiscard]] static bool IsOpenable(std::string_view address);
    [[nodiscard]] const std::string& Opener() const { return opener; }

private:
    void ReapFinished();

    std::string opener;
    std::vector<pid_t> running;
};
