#pragma once
// Fills in what the main screen reads of the game-server facade (MainScreenServices).
void InstallMainScreenWiring();
