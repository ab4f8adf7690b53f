/*
 * Holds one program-wide list of layer names, whose positions are the sorting indices, and a set
 * of unknown names already reported.
 */
#include "engine/world/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/Console.h"

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names = {"Background", "Default", "Board", "UI", "Popup", "Toast", "Overlay"};
    return names;
}
std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return List(); }

void SortingLayers::Define(std::vector<std::string> names) {
    // IndexOf falls back to "Default" by calling itself, so the name must be on the list or that
    // call would never end.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    List() = std::move(names);
    // A new list makes old reports stale, so an unknown name may be logged again.
    Warned().clear();
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = List();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    // insert reports true only for a new name, which limits the warning to once per name.
    if (Warned().insert(std::string(name)).second) {
        Console::Warning("Sorting layer \"" + std::string(name) + "\" is not defined; drawn as \"Default\"");
    }
    return IndexOf("Default");
}
