#pragma once
// A friend's presence as the friends list and the chat header show it: an icon, a Persian text
// and its colour. A value outside the five only resets the colour.
#include "engine/Color.h"
#include "social/FriendStatus.h"

class Image;
class Text;

struct FriendStatusColours {
    Color available;
    Color onlineMatch;
    Color offline;
};

void ShowFriendStatus(FriendStatus status, const FriendStatusColours& colours, Image* icon, Text* text);
