#pragma once
// The progression path's three templates, by catalogue key: a level's marker, the dot between
// stops, and an item of a level.
class AssetCatalogue;
class GameObject;

struct PathViewTemplates {
    static constexpr const char* kMarker = "PathLevelProgressions";
    static constexpr const char* kDot = "PathDot";
    static constexpr const char* kItem = "PointRewards";

    static void BuildMarker(GameObject& root);
    static void BuildDot(GameObject& root);
    static void BuildItem(GameObject& root);
    static void Register(AssetCatalogue& catalogue);
};
