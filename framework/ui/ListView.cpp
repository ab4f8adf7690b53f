/*
 * Builds a scrolling list and its usual rows. The list nests a masked viewport and a content
 * column, and hands both to the engine's ScrollRect, which does the scrolling. AddRow puts rows
 * into that column, while Clear and RowCount work on the column's children directly, so anything
 * added through Content() is cleared and counted as well.
 */
#include "framework/ui/ListView.h"

#include "engine/GameObject.h"
#include "engine/ui/RectMask2D.h"

ListRow& ListRow::Build(Ui parent, std::string name, float width) {
    Ui ui = parent.Child(std::move(name)).Size(width, kHeight);
    ui.Frame("row");
    auto& row = ui.Add<ListRow>();
    const float pad = Ui::Space("m");
    // Leaves a margin of `pad` - 4 above and below the avatar.
    const float side = kHeight - 2 * pad + 8;
    auto& avatar = AvatarView::Build(ui, "Avatar", side);
    Ui(avatar.GetGameObject()).Anchor(Ui::kRight).Offset(-pad, 0);
    row.avatar = WeakRef(&avatar);
    Ui actionsUi = ui.Child("Actions").Anchor(Ui::kLeft).Size(width * 0.36f, kHeight - 2 * pad).Offset(pad, 0);
    actionsUi.Row("s", {}, TextAnchor::MiddleLeft);
    row.actions = WeakRef(&actionsUi.Object());
    // The text gets what the actions and the avatar leave. With a width of 1000 and a pad of 20
    // the left side takes 400 and the right 188, so the text is 412 wide and its centre shifts by
    // 106, spanning 400 to 812.
    const float textLeft = pad + width * 0.36f + pad, textRight = pad + side + pad;
    // The title stands on the row's middle line and the subtitle hangs from it, each half the row
    // high less one pad.
    Ui titleUi = ui.Child("Name").Anchors({0, 0.5f}, {1, 1}).Pivot({0.5f, 0});
    titleUi.Rect().SetSizeDelta({-(textLeft + textRight), -pad});
    titleUi.Rect().SetAnchoredPosition({(textLeft - textRight) / 2, 0});
    row.title = WeakRef(&titleUi.Label("", "Heading", TextAnchor::LowerRight));
    row.title->wrap = false;
    Ui subtitleUi = ui.Child("Subtitle").Anchors({0, 0}, {1, 0.5f}).Pivot({0.5f, 1});
    subtitleUi.Rect().SetSizeDelta({-(textLeft + textRight), -pad});
    subtitleUi.Rect().SetAnchoredPosition({(textLeft - textRight) / 2, 0});
    row.subtitle = WeakRef(&subtitleUi.Label("", "BodyMuted", TextAnchor::UpperRight));
    row.subtitle->wrap = false;
    row.subtitle->persianDigits = true;
    return row;
}

void ListRow::Set(std::string name, std::string subtitleText) {
    if (auto* t = title.Get()) t->text = std::move(name);
    if (auto* t = subtitle.Get()) t->text = std::move(subtitleText);
}

ListView& ListView::Build(Ui parent, std::string name, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& list = ui.Add<ListView>();
    Ui viewport = ui.Child("Viewport").Stretch();
    viewport.Add<RectMask2D>();
    // Drags anywhere in the list scroll it, between the rows too.
    viewport.Fill("navy").color.a = 0;
    viewport.Object().GetComponent<Image>()->raycastTarget = true;
    // Pinned to the viewport's top edge and as wide as it, the content grows downwards as its
    // fitted height follows the rows.
    Ui contentUi = viewport.Child("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
    contentUi.Column("s", {0, 0, 0, 0}, TextAnchor::UpperCenter).FitContent(false, true);
    auto& scroll = ui.Add<ScrollRect>();
    scroll.content = WeakRef(&contentUi.Rect());
    scroll.viewport = WeakRef(&viewport.Rect());
    list.scroll = WeakRef(&scroll);
    list.content = WeakRef(&contentUi.Rect());
    return list;
}

// The row keeps the width the list has at this moment, so size the list before adding rows.
ListRow& ListView::AddRow(std::string name) {
    return ListRow::Build(Content(), std::move(name), RectTransform::RectOf(&GetGameObject()).width);
}

// `content` must still be alive. The forward loop relies on Destroy leaving the child in its place
// for now, as removal at once would shift the indexes and skip rows.
void ListView::Clear() {
    auto& object = content->GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = object.GetChild(i)) child->Destroy();
    }
}

size_t ListView::RowCount() const {
    auto* rect = content.Get();
    if (!rect) return 0;
    size_t count = 0;
    for (size_t i = 0; i < rect->GetGameObject().ChildCount(); ++i) {
        auto* child = rect->GetGameObject().GetChild(i);
        // Rows being destroyed can still be children, so a count taken right after Clear leaves
        // them out.
        if (child && !child->IsDestroying()) ++count;
    }
    return count;
}
