#pragma once
// The progression folder's registrar of its screens; the composition root calls it.
class AssetCatalogue;

void RegisterProgressionTemplates(AssetCatalogue& catalogue);
