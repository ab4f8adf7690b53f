// Every screen and dialog template of the client, registered under its class name.
#include "framework/Panel_Main.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/Popup_Message.h"
#include "framework/Popup_Reward.h"
#include "framework/Popup_SmoothMessage.h"
#include "framework/TemplateBuilders.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"
#include "progression/Panel_CashReward.h"
#include "progression/Panel_Leaderboard.h"
#include "server/Panel_Authenticate.h"

// Each call stores a builder under the class's ClassKey; no screen is built here, since the
// builder runs only when the catalogue uses the template. Panels get a stretched root and their
// component, while popups also get the canvas, title and loading overlay. A class without a line
// here has no template from this function.
void RegisterScreenTemplates(AssetCatalogue& catalogue) {
    RegisterPanelTemplate<Panel_Main>(catalogue);
    RegisterPanelTemplate<Panel_Authenticate>(catalogue);
    RegisterPanelTemplate<Panel_OnlineGame>(catalogue);
    RegisterPanelTemplate<Panel_MatchResult>(catalogue);
    RegisterPanelTemplate<Panel_CashReward>(catalogue);
    RegisterPanelTemplate<Panel_Leaderboard>(catalogue);
    RegisterPopupTemplate<Popup_Message>(catalogue);
    RegisterPopupTemplate<Popup_SmoothMessage>(catalogue);
    RegisterPopupTemplate<Popup_ConnectionFailed>(catalogue);
    RegisterPopupTemplate<Popup_Reward>(catalogue);
}
