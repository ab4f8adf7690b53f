// The group tab's layout: a background that slides in with the three sections on it (the level
// lock, the no-group section and the group chat section, the last two made from the catalogue),
// the tab's loading indicator and its short failure line.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Text.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupChatSection.h"
#include "groups/PlayerHasNoGroupSection.h"
#include "home/AnimationGroupPage.h"
#include "home/GroupPage.h"
#include "framework/ui/Ui.h"

namespace {

// A place the tweens read: nothing drawn.
GameObject& Marker(Ui parent, std::string name, Vector2 offset) {
    return parent.Child(std::move(name)).Anchor(Ui::kCenter).Size(10, 10).Offset(offset.x, offset.y).Object();
}

// A section made from the catalogue under `key`, filling `place`; none without the template.
template <typename T>
T* Section(Ui place, const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue || !catalogue->HasTemplate(key)) return nullptr;
    auto* made = catalogue->Instantiate(key, &place.Object());
    if (!made) return nullptr;
    Ui(*made).Stretch();
    return made->GetComponent<T>();
}

}  // namespace

void GroupPage::BuildTemplate(GameObject& root) {
    Ui page(root);
    auto& tab = page.Add<GroupPage>();
    auto& animation = page.Add<AnimationGroupPage>();
    tab.animationGroupPage = WeakRef(&animation);

    Ui background = page.Child("Background").Anchor(Ui::kCenter).Size(1080, 1270);
    animation.backGroundObject = WeakRef(&background.Object());
    animation.positionBackGroundObject = WeakRef(&Marker(page, "BackgroundRest", {1200, 0}));
    animation.targetBackGroundObject = WeakRef(&Marker(page, "BackgroundShown", {0, 0}));

    // The level lock.
    Ui lock = background.Child("LevelBelowSection").Stretch({40, 40, 90, 90});
    lock.Frame("card");
    Ui column = lock.Child("Column").Stretch({60, 60, 110, 110}).Column("l", {}, TextAnchor::MiddleCenter);
    Ui emblem = column.Child("Emblem").Size(320, 320);
    emblem.Picture("Groups/LevelLock");
    auto& title = column.Child("Title").Size(880, 120).Label("اتحادها هنوز قفل‌اند", "Title", TextAnchor::MiddleCenter);
    title.wrap = false;
    auto& note = column.Child("Note").Size(880, 260).Label(
        "با بالا رفتن سطحت در مسیر پیشرفت، اتحادها باز می‌شوند؛ آن‌وقت می‌توانی به یک اتحاد بپیوندی یا اتحاد خودت را بسازی.",
        "Body", TextAnchor::MiddleCenter);
    note.wrap = true;
    auto& hint = column.Child("Hint").Size(880, 90).Label("بازی کن و امتیاز تجربه جمع کن!", "BodyMuted",
                                                          TextAnchor::MiddleCenter);
    hint.wrap = false;
    animation.iconObjectList.push_back(WeakRef(&emblem.Object()));
    for (auto* text : {&title, &note, &hint}) animation.textObjectList.push_back(WeakRef(&text->GetGameObject()));
    tab.levelBelowGroupSectionObject = WeakRef(&lock.Object());
    lock.Object().SetActive(false);

    // The no-group section and the group chat section.
    Ui noGroup = background.Child("HasNoGroupSection").Stretch();
    tab.hasNoGroupSectionObject = WeakRef(&noGroup.Object());
    if (auto* section = Section<PlayerHasNoGroupSection>(noGroup, PlayerHasNoGroupSection::kTemplateKey)) {
        tab.hasNoGroupSection = WeakRef(section);
    }
    noGroup.Object().SetActive(false);
    Ui chat = background.Child("GroupChatSection").Stretch();
    tab.groupChatSectionObject = WeakRef(&chat.Object());
    if (auto* section = Section<GroupChatSection>(chat, GroupChatSection::kTemplateKey)) {
        tab.groupChatSection = WeakRef(section);
    }
    chat.Object().SetActive(false);

    Ui failed = background.Child("LoadFailed").Anchor(Ui::kCenter).Size(900, 260);
    failed.Frame("card");
    failed.Child("Text").Stretch({40, 40, 30, 30}).Label(kLoadFailedText, "Body", TextAnchor::MiddleCenter).wrap = true;
    failed.Object().SetActive(false);
    tab.loadFailedObject = WeakRef(&failed.Object());

    tab.loadingAnimationObject = WeakRef(&LoadingAnimation::Build(page.Object()));
}
