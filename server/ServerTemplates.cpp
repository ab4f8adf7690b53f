#include "server/ServerTemplates.h"

#include "framework/TemplateBuilders.h"
#include "server/Panel_Authenticate.h"

void RegisterServerTemplates(AssetCatalogue& catalogue) { RegisterPanelTemplate<Panel_Authenticate>(catalogue); }
