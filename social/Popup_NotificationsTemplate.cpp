// The inbox's layout: the dialog card with its title, the three tabs under the ribbon (friend
// requests, invitations, alerts; the invitations first) each with its red mark, one scroll list
// per tab in the content, the nothing-here notice, and the card's loading overlay.
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/DialogCard.h"
#include "framework/ui/ListView.h"
#include "framework/widgets/TabManager.h"
#include "framework/widgets/TemplateBuilders.h"
#include "social/Popup_Notifications.h"

namespace {

constexpr float kCardWidth = 1000, kCardHeight = 1640;
constexpr float kTabsHeight = 120;

// A tab's page and the list its rows go in.
struct TabPage {
    GameObject* page;
    GameObject* rows;
};

TabPage Page(Ui content, std::string name) {
    Ui page = content.Child(std::move(name)).Stretch();
    auto& list = ListView::Build(page, "List", {kCardWidth - 80, kCardHeight - 400});
    Ui(list.GetGameObject()).Stretch();
    page.Object().SetActive(false);
    return {&page.Object(), &list.content->GetGameObject()};
}

}  // namespace

void Popup_Notifications::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Notifications>();
    auto& card = detail::BuildDialogRoot(root, dialog, {kCardWidth, kCardHeight});
    dialog.SetTitle("صندوق پیام");
    const float pad = 40;
    const float top = DialogCard::kRibbonHeight * 0.6f + pad;

    Ui content(*card.content.Get());
    content.Stretch({pad, pad, top + kTabsHeight + 24, pad});
    dialog.contentObject = WeakRef(&content.Object());
    const auto requests = Page(content, "FriendRequestPage");
    const auto invitations = Page(content, "InvitePage");
    const auto alerts = Page(content, "AlertPage");
    dialog.friendRequestItemsParent = WeakRef(requests.rows);
    dialog.inviteItemsParent = WeakRef(invitations.rows);
    dialog.alertItemsParent = WeakRef(alerts.rows);

    // The tab bar stands outside the content, so hiding the content never re-selects a tab.
    Ui tabsArea = card.Card().Child("TabsArea").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1});
    tabsArea.Rect().SetSizeDelta({-2 * pad, kTabsHeight});
    tabsArea.Rect().SetAnchoredPosition({0, -top});
    auto* requestPage = requests.page;
    auto* invitePage = invitations.page;
    auto* alertPage = alerts.page;
    auto& tabs = TabManager::Build(tabsArea, "TabManager", TabType::EmbededTab,
                                   {{"FriendRequestTab", "", "درخواست‌ها", requestPage, ""},
                                    {"InviteTab", "", "دعوت‌ها", invitePage, ""},
                                    {"AlertTab", "", "اعلان‌ها", alertPage, ""}},
                                   kTabsHeight);
    // The invitations' page alone shows: a page left on under it (the bar's own first choice)
    // would take the taps meant for the invitation rows.
    tabs._currentIndex = kInviteTab;
    requestPage->SetActive(false);
    alertPage->SetActive(false);
    invitePage->SetActive(true);
    dialog.tabManager = WeakRef(&tabs);
    auto mark = [&](const char* tab) {
        auto* object = tabs.GetGameObject().FindDescendant(tab);
        Ui dot = Ui(*object).Child("Alert").Anchor(Ui::kTopRight).Size(48, 48).Offset(-14, -6);
        dot.Picture("UI/RedDot");
        dot.Object().SetActive(false);
        return WeakRef(&dot.Object());
    };
    dialog.friendRequestTabAlert = mark("FriendRequestTab");
    dialog.inviteTabAlert = mark("InviteTab");

    Ui nothing = content.Child("NothingText").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kCardWidth - 120, 380).Offset(0, -60);
    nothing.Frame("row");
    nothing.Child("Icon").Anchor(Ui::kTop).Size(120, 120).Offset(0, -44).Picture("UI/Icon_Mail");
    nothing.Child("Text").Stretch({40, 40, 180, 30}).Label(
        "صندوقت خالی است. درخواست‌های دوستی و دعوت‌های بازی دوستانت این‌جا می‌رسند.", "Body",
        TextAnchor::MiddleCenter).wrap = true;
    nothing.Object().SetActive(false);
    dialog.nothingText = WeakRef(&nothing.Object());
}
