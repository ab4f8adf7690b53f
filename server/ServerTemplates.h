#pragma once
// The server folder's registrar of its screens; the composition root calls it.
class AssetCatalogue;

void RegisterServerTemplates(AssetCatalogue& catalogue);
