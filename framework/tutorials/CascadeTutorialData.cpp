/*
 * Reads a tutorial page and its steps from JSON; a text that is present but not a string throws
 * instead of taking the default.
 */
#include "framework/tutorials/CascadeTutorialData.h"

#include "framework/cosmetics/BaseCosmeticScriptableObject.h"

void from_json(const nlohmann::json& j, CascadeTutorialStep& step) {
    step.text = j.value("text", std::string{});
    step.indexString = j.value("indexString", std::string{});
    step.icon = detail::ReadSprite(j, "icon");
    step.bG = detail::ReadSprite(j, "bG");
}

void from_json(const nlohmann::json& j, CascadeTutorialData& data) {
    data.titleKey = j.value("titleKey", std::string{});
    data.exitTextKey = j.value("exitTextKey", std::string{});
    // A missing "steps" throws here, while an empty array passes; each element goes through the
    // step reader above.
    data.steps = j.at("steps").get<std::vector<CascadeTutorialStep>>();
}
