#pragma once
// The shared behaviour of the group's two pickers: one item per offered value, each handing its
// value to the picker's choice; a choice is handed back once, and a picker closed without one
// hands back "no choice".
#include <functional>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"

namespace GroupPicker {

// Makes the item of each value from `first` to `last` under `parent`, set up with its value and
// `choose`.
template <typename Item, typename Value>
void MakeItems(const std::string& itemTemplate, GameObject* parent, int first, int last,
               const std::function<void(Value)>& choose) {
    auto* catalogue = AssetCatalogue::Current();
    for (int value = first; value <= last; ++value) {
        auto* object = catalogue && parent ? catalogue->Instantiate(itemTemplate, parent) : nullptr;
        auto* item = object ? object->GetComponent<Item>() : nullptr;
        if (!item) {
            GlobalLogger::LogError("GroupPicker: no item template \"" + itemTemplate + "\"");
            return;
        }
        object->SetName(itemTemplate + "_" + std::to_string(value));
        item->Setup(static_cast<Value>(value), choose);
    }
}

// Runs the kept action once with `value` and forgets it.
template <typename Value>
void HandBack(std::function<void(Value)>& doneAction, Value value) {
    auto action = std::exchange(doneAction, nullptr);
    if (action) action(value);
}

}  // namespace GroupPicker
