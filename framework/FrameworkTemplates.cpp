// The app framework's screen, dialog and toast templates, registered under their class names.
#include "framework/FrameworkTemplates.h"

#include "framework/AcceptToastMsg.h"
#include "framework/Panel_Main.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/Popup_LeaveApplication.h"
#include "framework/Popup_Message.h"
#include "framework/Popup_RateUs.h"
#include "framework/Popup_Reward.h"
#include "framework/Popup_SmoothMessage.h"
#include "framework/Popup_UpdateNotice.h"
#include "framework/TemplateBuilders.h"
#include "framework/ToastMsg.h"

void RegisterFrameworkTemplates(AssetCatalogue& catalogue) {
    RegisterPanelTemplate<Panel_Main>(catalogue);
    catalogue.RegisterTemplate(Popup_Message::kTemplateKey, &Popup_Message::BuildTemplate);
    catalogue.RegisterTemplate(Popup_SmoothMessage::kTemplateKey, &Popup_SmoothMessage::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ConnectionFailed::kTemplateKey, &Popup_ConnectionFailed::BuildTemplate);
    catalogue.RegisterTemplate(Popup_UpdateNotice::kTemplateKey, &Popup_UpdateNotice::BuildTemplate);
    catalogue.RegisterTemplate(Popup_LeaveApplication::kTemplateKey, &Popup_LeaveApplication::BuildTemplate);
    catalogue.RegisterTemplate(Popup_RateUs::kTemplateKey, &Popup_RateUs::BuildTemplate);
    RegisterPopupTemplate<Popup_Reward>(catalogue);
    catalogue.RegisterTemplate(ToastMsg::kTemplateKey, &ToastMsg::BuildTemplate);
    catalogue.RegisterTemplate(AcceptToastMsg::kTemplateKey, &AcceptToastMsg::BuildTemplate);
}
