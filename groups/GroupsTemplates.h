#pragma once
// Registers the groups feature's screens and dialogs with the catalogue.
class AssetCatalogue;

void RegisterGroupsTemplates(AssetCatalogue& catalogue);
