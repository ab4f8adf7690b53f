#include "server/ServerTemplates.h"

#include "framework/TemplateBuilders.h"
#include "server/Panel_Authenticate.h"
#include "server/Popup_AuthorizationAlert.h"
#include "server/Popup_MoreTOS.h"
#include "server/Popup_TOS.h"

void RegisterServerTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_Authenticate::kTemplateKey, &Panel_Authenticate::BuildTemplate);
    catalogue.RegisterTemplate(Popup_TOS::kTemplateKey, &Popup_TOS::BuildTemplate);
    catalogue.RegisterTemplate(Popup_MoreTOS::kTemplateKey, &Popup_MoreTOS::BuildTemplate);
    catalogue.RegisterTemplate(Popup_AuthorizationAlert::kTemplateKey, &Popup_AuthorizationAlert::BuildTemplate);
}
