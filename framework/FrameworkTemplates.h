#pragma once
// The app framework's registrar; the composition root calls it with every other folder's.
class AssetCatalogue;

void RegisterFrameworkTemplates(AssetCatalogue& catalogue);
