#pragma once
// The main screen's registrar; the composition root calls it with every other folder's.
class AssetCatalogue;

void RegisterHomeTemplates(AssetCatalogue& catalogue);
