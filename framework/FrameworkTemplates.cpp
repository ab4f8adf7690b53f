// The app framework's screen, dialog and toast templates, registered under their class names.
#include "framework/FrameworkTemplates.h"

#include "framework/AcceptToastMsg.h"
#include "framework/CascadeTutorialItem.h"
#include "framework/ChestItemPresenter.h"
#include "framework/ChestItems.h"
#include "framework/Panel_Main.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/Popup_DeveloperAnnouncement.h"
#include "framework/Popup_LeaveApplication.h"
#include "framework/Popup_Message.h"
#include "framework/Popup_NewUserTutorial.h"
#include "framework/Popup_MicrophonePermission.h"
#include "framework/Popup_RateUs.h"
#include "framework/Popup_Reward.h"
#include "framework/Popup_Setting.h"
#include "framework/Popup_SmoothMessage.h"
#include "framework/Popup_Tutorial.h"
#include "framework/Popup_UpdateNotice.h"
#include "framework/RewardItem.h"
#include "framework/RewardItemPresenters.h"
#include "framework/TemplateBuilders.h"
#include "framework/ToastMsg.h"

void RegisterFrameworkTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_Main::kTemplateKey, &Panel_Main::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Message::kTemplateKey, &Popup_Message::BuildTemplate);
    catalogue.RegisterTemplate(Popup_SmoothMessage::kTemplateKey, &Popup_SmoothMessage::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ConnectionFailed::kTemplateKey, &Popup_ConnectionFailed::BuildTemplate);
    catalogue.RegisterTemplate(Popup_UpdateNotice::kTemplateKey, &Popup_UpdateNotice::BuildTemplate);
    catalogue.RegisterTemplate(Popup_LeaveApplication::kTemplateKey, &Popup_LeaveApplication::BuildTemplate);
    catalogue.RegisterTemplate(Popup_RateUs::kTemplateKey, &Popup_RateUs::BuildTemplate);
    catalogue.RegisterTemplate(Popup_MicrophonePermission::kTemplateKey, &Popup_MicrophonePermission::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Setting::kTemplateKey, &Popup_Setting::BuildTemplate);
    catalogue.RegisterTemplate(Popup_NewUserTutorial::kTemplateKey, &Popup_NewUserTutorial::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Tutorial::kTemplateKey, &Popup_Tutorial::BuildTemplate);
    catalogue.RegisterTemplate(Popup_TutorialHint::kTemplateKey, &Popup_TutorialHint::BuildTemplate);
    catalogue.RegisterTemplate(CascadeTutorialItem::kTemplateKey, &CascadeTutorialItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Reward::kTemplateKey, &Popup_Reward::BuildTemplate);
    catalogue.RegisterTemplate(ChestItems::kTemplateKey, &ChestItems::BuildTemplate);
    catalogue.RegisterTemplate(ChestItemPresenter::kTemplateKey, &ChestItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(RewardItemPresenters::kTemplateKey, &RewardItemPresenters::BuildTemplate);
    catalogue.RegisterTemplate(RewardItem::kTemplateKey, &RewardItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_DeveloperAnnouncement::kTemplateKey, &Popup_DeveloperAnnouncement::BuildTemplate);
    catalogue.RegisterTemplate("AnnouncementVideoPlayerCopy", &BuildAnnouncementVideoPlayerCopy);
    catalogue.RegisterTemplate(ToastMsg::kTemplateKey, &ToastMsg::BuildTemplate);
    catalogue.RegisterTemplate(AcceptToastMsg::kTemplateKey, &AcceptToastMsg::BuildTemplate);
}
