#pragma once
// The match folder's registrar of its screens; the composition root calls it.
class AssetCatalogue;

void RegisterMatchTemplates(AssetCatalogue& catalogue);
