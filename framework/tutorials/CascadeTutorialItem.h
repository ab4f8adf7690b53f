#pragma once
// One row of a one-page tutorial: the step's number, its text, its icon and, when the step has
// one, its own background. The row template is "CascadeTutorialItem".
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/tutorials/CascadeTutorialData.h"

class Image;
class Text;

class CascadeTutorialItem final : public Component {
public:
    static constexpr const char* kTemplateKey = "CascadeTutorialItem";

    // Editor-set.
    WeakRef<Text> text;
    WeakRef<Text> indexText;
    WeakRef<Image> icon;
    WeakRef<Image> bG;

    void Setup(const CascadeTutorialStep& step);

    static void BuildTemplate(GameObject& root);
};
