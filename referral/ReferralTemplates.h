#pragma once
// The referral folder's registrar of its dialogs and rows, and its part of the start-up wiring
// (the login fetch's referral steps and the handler of the notice that somebody entered the
// player's code); the composition root calls both.
class AssetCatalogue;

void RegisterReferralTemplates(AssetCatalogue& catalogue);
void InstallReferralWiring();
