#pragma once
// The lucky wheel folder's registrar of its screen, dialog and items, and its part of the
// start-up wiring (the login fetch's wheel step); the composition root calls both.
class AssetCatalogue;

void RegisterLuckyWheelTemplates(AssetCatalogue& catalogue);
void InstallLuckyWheelWiring();
