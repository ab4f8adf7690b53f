#pragma once
// The phone's share sheet: a plain text handed to the app the player picks from a chooser. A
// desktop has no sheet, so its stand-in puts the text on the clipboard (the caller tells the
// player so) and records the request in the outbox ("share"); the fake for tests records the
// requests and reports the chooser as shown.
#include <memory>
#include <string>
#include <vector>

class IClipboard;
class Outbox;

struct ShareRequest {
    std::string subject;
    std::string text;
    std::string chooserTitle;

    bool operator==(const ShareRequest&) const = default;
};

enum class ShareOutcome {
    ChooserShown,       // the player picks where the text goes
    CopiedToClipboard,  // no sheet here: the text waits on the clipboard
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual ShareOutcome ShareText(const ShareRequest& request) = 0;
};

class DesktopShareSheet final : public IShareSheet {
public:
    DesktopShareSheet(std::shared_ptr<IClipboard> clipboard, std::shared_ptr<Outbox> outbox);
    ShareOutcome ShareText(const ShareRequest& request) override;

private:
    std::shared_ptr<IClipboard> clipboard;
    std::shared_ptr<Outbox> outbox;
};

class FakeShareSheet final : public IShareSheet {
public:
    ShareOutcome ShareText(const ShareRequest& request) override;
    std::vector<ShareRequest> requests;
};
