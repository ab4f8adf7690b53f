#pragma once
// The composition root: the start-up wiring at the top of the tree. It alone includes every
// subsystem: it calls each folder's registrar, registers the start-up services in their fixed
// order and gives framework core its ways up (ClientWiring, IGameServer).
class AssetCatalogue;
class ClientCoordinator;
class Scene;

// What framework core reaches the later subsystems through; set once, again is harmless.
void InstallClientWiring();
// Every screen, dialog and toast template of the client, each folder's through its registrar.
void RegisterScreenTemplates(AssetCatalogue& catalogue);
// The wiring, the templates, then the client's scene (ClientScene::Build): the game's start.
ClientCoordinator& BuildClient(Scene& scene, AssetCatalogue& catalogue);
