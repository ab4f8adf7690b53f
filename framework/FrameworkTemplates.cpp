// The app framework's screen, dialog and toast templates, registered under their class names.
#include "framework/FrameworkTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "framework/toasts/AcceptToastMsg.h"
#include "framework/tutorials/CascadeTutorialItem.h"
#include "framework/rewards/ChestItemPresenter.h"
#include "framework/rewards/ChestItems.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "framework/dialogs/Popup_LeaveApplication.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/tutorials/Popup_NewUserTutorial.h"
#include "framework/dialogs/Popup_MicrophonePermission.h"
#include "framework/dialogs/Popup_RateUs.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/dialogs/Popup_UpdateNotice.h"
#include "framework/rewards/RewardItem.h"
#include "framework/rewards/RewardItemPresenters.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/toasts/ToastMsg.h"

// Each line hands the catalogue a key and the address of a builder, so no builder is called here.
// Taking the key from the class's own kTemplateKey keeps registration and lookup on one constant.
// A widget whose line is left out fails quietly where InstantiateWidget is used: HasTemplate is
// false and the caller gets null.
void RegisterFrameworkTemplates(AssetCatalogue& catalogue) {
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
    // This class has no header of its own name among the includes; its declaration arrives through
    // one of the others.
    catalogue.RegisterTemplate(Popup_TutorialHint::kTemplateKey, &Popup_TutorialHint::BuildTemplate);
    catalogue.RegisterTemplate(CascadeTutorialItem::kTemplateKey, &CascadeTutorialItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Reward::kTemplateKey, &Popup_Reward::BuildTemplate);
    catalogue.RegisterTemplate(ChestItems::kTemplateKey, &ChestItems::BuildTemplate);
    catalogue.RegisterTemplate(ChestItemPresenter::kTemplateKey, &ChestItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(RewardItemPresenters::kTemplateKey, &RewardItemPresenters::BuildTemplate);
    catalogue.RegisterTemplate(RewardItem::kTemplateKey, &RewardItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_DeveloperAnnouncement::kTemplateKey, &Popup_DeveloperAnnouncement::BuildTemplate);
    // The one entry with a literal key and a free function as its builder. No constant ties the
    // key to its users, so a change of spelling here must be repeated wherever the template is
    // asked for.
    catalogue.RegisterTemplate("AnnouncementVideoPlayerCopy", &BuildAnnouncementVideoPlayerCopy);
    // ClientCoordinator asks for its toasts by the names stored in the scene's data holder, not by
    // these constants, so the stored names must match registered keys. It then looks for the toast
    // component on the instantiated object itself, so the builder has to put it there; otherwise
    // no toast is set up.
    catalogue.RegisterTemplate(ToastMsg::kTemplateKey, &ToastMsg::BuildTemplate);
    catalogue.RegisterTemplate(AcceptToastMsg::kTemplateKey, &AcceptToastMsg::BuildTemplate);
}
