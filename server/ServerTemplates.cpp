/*
 * Connects this folder's screens to the rest of the client. RegisterServerTemplates pairs each
 * screen's template key with the function that builds it, and gives the settings dialog its
 * configuration source and its terms action. A new screen needs its own line there.
 */
#include "server/ServerTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/widgets/TemplateBuilders.h"
#include "server/AccountServices.h"
#include "server/Panel_Authenticate.h"
#include "server/Popup_AuthorizationAlert.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_EmailDialog.h"
#include "server/Popup_MoreTOS.h"
#include "server/Popup_SetFreeProfileName.h"
#include "server/Popup_TOS.h"

namespace {

// The settings dialog's terms button: the terms over it, in their optional form.
void OpenTermsFromSettings() {
    auto* coordinator = ClientCoordinator::Instance();
    // Without a coordinator the press does nothing.
    if (!coordinator) return;
    // No action is passed because Setup uses it only in the not-optional mode.
    if (auto* terms = coordinator->OpenPopup<Popup_TOS>(true)) terms->Setup(Popup_TOS::TOS_State::Optional, nullptr);
}

}  // namespace

void RegisterServerTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_Authenticate::kTemplateKey, &Panel_Authenticate::BuildTemplate);
    catalogue.RegisterTemplate(Popup_TOS::kTemplateKey, &Popup_TOS::BuildTemplate);
    catalogue.RegisterTemplate(Popup_MoreTOS::kTemplateKey, &Popup_MoreTOS::BuildTemplate);
    catalogue.RegisterTemplate(Popup_AuthorizationAlert::kTemplateKey, &Popup_AuthorizationAlert::BuildTemplate);
    // These two lines register no template: each assigns a function through an accessor of the
    // settings dialog, replacing what was set before.
    Popup_Setting::ConfigurationProvider() = &SettingConfigurationOfTheGame;
    Popup_Setting::OpenTermsHook() = &OpenTermsFromSettings;
    catalogue.RegisterTemplate(Popup_ChangeProfileName::kTemplateKey, &Popup_ChangeProfileName::BuildTemplate);
    catalogue.RegisterTemplate(Popup_SetFreeProfileName::kTemplateKey, &Popup_SetFreeProfileName::BuildTemplate);
    catalogue.RegisterTemplate(Popup_SuggestEmail::kTemplateKey, &Popup_SuggestEmail::BuildTemplate);
    catalogue.RegisterTemplate(Popup_EmailLogin::kTemplateKey, &Popup_EmailLogin::BuildTemplate);
    catalogue.RegisterTemplate(Popup_EmailRegister::kTemplateKey, &Popup_EmailRegister::BuildTemplate);
}
