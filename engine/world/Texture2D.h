#pragma once
// An image file the backend draws from; the engine only knows its path and size.
#include <string>

struct Texture2D {
    std::string path;  // what the draw list names; the backend loads each path once
    int width = 0;
    int height = 0;
};
