#pragma once
class AssetCatalogue;

// The tournament's screens and rows, under their class names.
void RegisterTournamentTemplates(AssetCatalogue& catalogue);
// The login's fetch loads the tournament's configurations through these.
void InstallTournamentWiring();
