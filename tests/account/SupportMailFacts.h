#pragma once
// One player's facts for the support mail, as the tests of the mail and of the dialog use them.
#include "framework/dialogs/SupportMail.h"

inline SupportMailFacts FixedSupportMailFacts() {
    SupportMailFacts facts;
    facts.deviceModel = "Desktop x86_64";
    facts.operatingSystem = "Linux 6.1";
    facts.versionCode = 317;
    facts.deviceId = "dev-1";
    facts.userId = "u-9";
    facts.username = "box_fox";
    facts.displayName = "علی رضا";
    facts.market = "Myket";
    facts.level = 12;
    return facts;
}
