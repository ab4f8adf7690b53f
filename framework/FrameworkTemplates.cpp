// The app framework's screen, dialog and toast templates, registered under their class names.
#include "framework/FrameworkTemplates.h"

#include "framework/AcceptToastMsg.h"
#include "framework/Panel_Main.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/Popup_Message.h"
#include "framework/Popup_Reward.h"
#include "framework/Popup_SmoothMessage.h"
#include "framework/TemplateBuilders.h"
#include "framework/ToastMsg.h"

void RegisterFrameworkTemplates(AssetCatalogue& catalogue) {
    RegisterPanelTemplate<Panel_Main>(catalogue);
    catalogue.RegisterTemplate(Popup_Message::kTemplateKey, &Popup_Message::BuildTemplate);
    RegisterPopupTemplate<Popup_SmoothMessage>(catalogue);
    RegisterPopupTemplate<Popup_ConnectionFailed>(catalogue);
    RegisterPopupTemplate<Popup_Reward>(catalogue);
    catalogue.RegisterTemplate(ToastMsg::kTemplateKey, &ToastMsg::BuildTemplate);
    catalogue.RegisterTemplate(AcceptToastMsg::kTemplateKey, &AcceptToastMsg::BuildTemplate);
}
