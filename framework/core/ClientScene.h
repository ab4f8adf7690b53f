#pragma once
// The client's scene as the game runs it: the fixed objects and the build's data, the audio
// manager, and the coordinator's object with the platform services' start and the connectivity
// probe. Creating the coordinator starts the client. The templates are in the catalogue already:
// the composition root (app/ClientComposition.h) registers them and builds the scene through here.
class AssetCatalogue;
class ClientCoordinator;
class GameObject;
class Scene;

class ClientScene {
public:
    static ClientCoordinator& Build(Scene& scene, AssetCatalogue& catalogue);
    // The toast area across the top of the screen, over screens and dialogs.
    static void ArrangeToastArea(GameObject& area);
};
