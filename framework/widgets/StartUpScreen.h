#pragma once
// What the login screen shows until its own layout is built: the game's background, its board
// motif, its name and a line that says it is connecting.
class GameObject;

class StartUpScreen {
public:
    // Builds the look under `screen` (a full-screen object).
    static void Build(GameObject& screen);
};
