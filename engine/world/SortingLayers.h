#pragma once
// Named sorting layers, drawn in the order of the list: everything on a later layer is drawn
// over everything on an earlier one, whatever the orders inside the layers. The default list
// can be replaced at start-up; a name that is not on the list sorts as "Default" (logged once).
#include <string>
#include <string_view>
#include <vector>

class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    static void Define(std::vector<std::string> names);  // "Default" is added when missing
    [[nodiscard]] static int IndexOf(std::string_view name);
};
