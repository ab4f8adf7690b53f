#pragma once
// Reports a player: the report is an analytics design event "Report:<user id>[:<group name>]"
// (the reporter's own group, when in one); nothing goes to the game server. The dialog closes
// itself one second after the report, once, even when the player closed it meanwhile.
#include <string>

#include "framework/core/Popup.h"

class Popup_Report final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Report";
    static constexpr const char* kNoPlayer = "0";  // until Setup names the player
    static constexpr double kCloseDelaySeconds = 1.0;

    // Editor-set.
    WeakRef<GameObject> loadingHandle;

    std::string userID = kNoPlayer;

    // Stores the player; "POP", the "Popup" layer, the pop-up animation.
    void Setup(const std::string& userId);
    // The first tap sends the report and schedules the close; later taps do nothing.
    void SendButtonClicked();
    // Once: "OUT", "BUTTON", then the base close.
    void Close() override;

    // The design event's parts after "Report": the reported id and the group name, each with its
    // colons taken out, since a colon would start another part of the event.
    [[nodiscard]] static std::string ReportPart(std::string text);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    bool sent = false;
};
