// The main screen's template, registered under its class name.
#include "home/HomeTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "home/Panel_Main.h"

void RegisterHomeTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_Main::kTemplateKey, &Panel_Main::BuildTemplate);
}
