// The group tab on the main screen against the test server: the level lock, the no-group
// section with its suggestions, the player's group chat, and the search dialog with its
// suggestions, a search with a full group and a listing that failed.
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/Popup_SearchGroup.h"
#include "home/Panel_Main.h"
#include "tests/gallery/Gallery.h"
#include "tests/groups/GroupTabWorld.h"

namespace {

// The world is kept for the case first, so the returned reference outlives this function.
GroupTabWorld& FreshWorld(SceneDriver& driver, GroupTabWorld::Options options) {
    auto world = std::make_shared<GroupTabWorld>(driver, options);
    KeepForTheCase(world);
    return *world;
}

void SomeGroups(GroupTabWorld& world) {
    world.AddGroup("عقاب‌های طلایی", 24, 14);
    world.AddGroup("ستاره‌های شب", 7, 19);
    world.AddGroup("پلنگ‌های ایرانی", 15, 13);
    world.AddGroup("کوه‌نوردان", 29, 22);
    world.AddGroup("دوستان قدیمی", 3, 11);
    world.AddGroup("تیم نقطه‌ها", 11, 8);
}

// The main screen opened online, then its group tab, every row in.
void OpenGroupTab(GroupTabWorld& world) {
    // The client is switched to online before the screen opens, so that Setup already runs in that
    // state.
    world.driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    auto& screen = world.driver.OpenScreen<Panel_Main>();
    // Setup is started without being awaited; `setupCount` rising above zero tells that it has
    // finished a round.
    FireAndForget(screen.Setup());
    world.RunUntil([&] { return screen.setupCount > 0; }, 4000);
    world.driver.Step(1.0);
    // Dialogs that came up with the main screen would cover the tab bar, so they are closed and
    // two frames pass before the tap.
    world.driver.Coordinator().CloseAllPopup();
    world.driver.Frames(2);
    // A missing button fails the case here, instead of leaving a picture of the home tab under the
    // group tab's name.
    if (!world.driver.Tap("GroupTab")) throw std::runtime_error("the group tab's button is not shown");
    world.driver.Step(0.5);
    // The condition never holds, so this simply runs to its limit of 300 and lets the rows and
    // answers come in.
    world.RunUntil([&] { return false; }, 300);
    world.driver.Step(1.0);
}

Popup_SearchGroup& OpenSearch(GroupTabWorld& world) {
    auto& dialog = world.driver.OpenDialog<Popup_SearchGroup>();
    dialog.Setup();
    // The animation also stops when the listing fails, which is why the failed case can use this
    // helper.
    world.RunUntil([&] { return !dialog.loadingAnimation->IsShown(); });
    return dialog;
}

}  // namespace

PEMTAR_GALLERY_CASE(GroupTab_LevelLocked) {
    OpenGroupTab(FreshWorld(driver, {.inGroup = false, .unlocked = false}));
}

PEMTAR_GALLERY_CASE(GroupTab_NoGroup) {
    auto& world = FreshWorld(driver, {.inGroup = false});
    // The groups must exist before the tab opens, since its suggestions are listed then.
    SomeGroups(world);
    OpenGroupTab(world);
}

PEMTAR_GALLERY_CASE(GroupTab_GroupChat) {
    auto& world = FreshWorld(driver, {.inGroup = true});
    world.Keep(world.Message(world.deputy, world.Text("سلام به همه! امشب مسابقه‌ی تیمی داریم.")));
    world.Keep(world.Message(world.me, world.Text("من هستم، حتما!")));
    world.Keep(world.Message(world.member, world.Sticker("cosmetic_sticker_1")));
    OpenGroupTab(world);
}

PEMTAR_GALLERY_CASE(Popup_SearchGroup_Suggestions) {
    auto& world = FreshWorld(driver, {.inGroup = false});
    SomeGroups(world);
    OpenSearch(world);
}

PEMTAR_GALLERY_CASE(Popup_SearchGroup_Results) {
    auto& world = FreshWorld(driver, {.inGroup = false});
    SomeGroups(world);
    world.AddGroup("شیرهای پر", 30, 17);
    auto& dialog = OpenSearch(world);
    dialog.groupSearchInput->SetText("ها");
    dialog.searchGroupButton->onClick.Invoke();
    // The first listing was the suggestions on opening, the second is the search. Without the
    // count, the wait could end at once, while the animation is still hidden from before.
    world.RunUntil([&] { return world.Listings() == 2 && !dialog.loadingAnimation->IsShown(); });
}

PEMTAR_GALLERY_CASE(Popup_SearchGroup_Failed) {
    auto& world = FreshWorld(driver, {.inGroup = false});
    // The failing reply is installed before the dialog opens, because the listing goes out during
    // Setup.
    world.server.OnHttp("GET", "/v2/group", [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    OpenSearch(world);
}
