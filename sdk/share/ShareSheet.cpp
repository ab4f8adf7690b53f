/*
 * The desktop sheet passes a request to the clipboard and then the outbox; the fake stores it. The
 * header only declares those two classes, so their full types are included here.
 */
#include "sdk/share/ShareSheet.h"

#include <utility>

#include "engine/Console.h"
#include "sdk/outbox/Outbox.h"
#include "sdk/share/Clipboard.h"

DesktopShareSheet::DesktopShareSheet(std::shared_ptr<IClipboard> clipboard, std::shared_ptr<Outbox> outbox)
    : clipboard(std::move(clipboard)), outbox(std::move(outbox)) {}

ShareOutcome DesktopShareSheet::ShareText(const ShareRequest& request) {
    // The console gets the subject and not the shared text.
    Console::Info("Share: \"" + request.subject + "\" put on the clipboard");
    // Either collaborator may be null and is then skipped.
    if (clipboard) clipboard->SetText(request.text);
    if (outbox) {
        outbox->Record("share", "ShareText",
                       {{"subject", request.subject}, {"text", request.text}, {"chooserTitle", request.chooserTitle}});
    }
    return ShareOutcome::CopiedToClipboard;
}

ShareOutcome FakeShareSheet::ShareText(const ShareRequest& request) {
    requests.push_back(request);
    return ShareOutcome::ChooserShown;
}
