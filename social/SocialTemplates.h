#pragma once
// The friends and profiles folder's templates in the asset catalogue.
class AssetCatalogue;

void RegisterSocialTemplates(AssetCatalogue& catalogue);
