#pragma once
// The three sections of the main screen's group tab, one shown at a time.
enum class GroupPageSectionTypes : int {
    PlayerLevelBelow = 0,  // the level lock: the progression path has not unlocked groups yet
    PlayerHasNoGroup = 1,  // suggested groups, the search by name and the create button
    GroupChat = 2,         // the player's group chat
};
