#pragma once
// The client's scene as the game runs it: the fixed objects and the build's data, the screen,
// dialog and toast templates, the audio manager, and the coordinator's object with the platform
// services' start and the connectivity probe. Creating the coordinator starts the client.
class AssetCatalogue;
class ClientCoordinator;
class Scene;

class ClientScene {
public:
    static ClientCoordinator& Build(Scene& scene, AssetCatalogue& catalogue);
};
