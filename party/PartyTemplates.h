#pragma once
// The party's screens and dialogs in the asset catalogue.
class AssetCatalogue;

void RegisterPartyTemplates(AssetCatalogue& catalogue);
