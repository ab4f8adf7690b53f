#pragma once
// Registers the economy's dialogs in the catalogue.
class AssetCatalogue;

void RegisterEconomyTemplates(AssetCatalogue& catalogue);
