#pragma once
// A collapsible section header: its button opens or closes the vertical list below it. Closed,
// the list's rows fold onto each other (a negative spacing) and the list hides; opened, they
// spread out again, with a placeholder when the list has fewer than two rows.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/world/Sprite.h"

class ViewMoreButton : public Component {
public:
    static constexpr double kSeconds = 0.1;

    bool isViewMore = false;
    // Editor-set.
    WeakRef<Image> arrowImage;
    WeakRef<Text> textRTL;
    WeakRef<Image> backgroundImage;
    std::shared_ptr<const Sprite> lightBLue;
    std::shared_ptr<const Sprite> darkBLue;
    WeakRef<VerticalLayoutGroup> targetVerticalLayoutGroup;
    WeakRef<GameObject> nothingToShowGameobject;
    int EnableVerticalLayoutSpace = 5;
    int DisableVerticalLayoutSpace = -140;

    void Setup(const std::string& title);
    void SetTitle(const std::string& title);
    void OnViewMoreButton();
    void EnableMore();
    void DisableMore();
    void EnableNothingToShowGameobject();
    void DisableNothingToShowGameobject();

    // A header named `name` above a list `list` (a column) with its placeholder `nothing`.
    static ViewMoreButton& Build(class Ui parent, std::string name, VerticalLayoutGroup& list, GameObject& nothing);
};
