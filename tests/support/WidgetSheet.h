#pragma once
// A sample sheet of every widget of the kit in its states, on one 1080 x 1920 screen: what the
// gallery shows and the frame benchmark draws.
class GameObject;

// Builds the sheet under `stage` (a full-screen object).
void BuildWidgetSheet(GameObject& stage);
