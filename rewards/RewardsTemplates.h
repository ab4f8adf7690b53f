#pragma once
// The rewards folder's registrar of its dialogs, and its part of the start-up wiring (the login
// fetch's daily login and tutorial-video steps, the settings dialog's gift-code button); the
// composition root calls both.
class AssetCatalogue;

void RegisterRewardsTemplates(AssetCatalogue& catalogue);
void InstallRewardsWiring();
