#pragma once
// What gives a screen away as unfinished, found in the shown objects of a scene: an image with
// no sprite in the default white (a picture that never loaded, a fill nobody coloured), a label
// whose text runs out of its box, and a button with neither a label nor a picture. Each finding
// names the object by its path.
#include <string>
#include <vector>

class Scene;
class GameObject;

[[nodiscard]] std::vector<std::string> FindDebugLook(const Scene& scene);
[[nodiscard]] std::vector<std::string> FindDebugLook(const GameObject& root);
