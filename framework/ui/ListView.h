#pragma once
// A scroll list: rows stacked in a column that scrolls inside a clipped viewport. ListRow is the
// usual row: an avatar at the right, a name and a subtitle, and trailing actions at the left.
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/Ui.h"

class ListRow : public Component {
public:
    static constexpr float kHeight = 180;

    // Editor-set.
    WeakRef<AvatarView> avatar;
    WeakRef<Text> title;
    WeakRef<Text> subtitle;
    WeakRef<GameObject> actions;  // a row, right to left; add buttons to it

    static ListRow& Build(Ui parent, std::string name, float width);
    void Set(std::string name, std::string subtitleText);
    [[nodiscard]] Ui Actions() const { return Ui(*actions.Get()); }
};

class ListView : public Component {
public:
    // Editor-set.
    WeakRef<ScrollRect> scroll;
    WeakRef<RectTransform> content;

    static ListView& Build(Ui parent, std::string name, Vector2 size);

    ListRow& AddRow(std::string name);
    void Clear();
    [[nodiscard]] size_t RowCount() const;
    [[nodiscard]] Ui Content() const { return Ui(content->GetGameObject()); }
};
