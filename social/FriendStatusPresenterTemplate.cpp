// The layout of the friendship widget: one round place that holds the add button, the pending
// mark or the friend mark.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "social/FriendStatusPresenter.h"

namespace {

// A round mark with its picture, hidden until the widget pops it in.
GameObject& BuildMark(Ui widget, std::string name, std::string_view colour, const std::string& iconKey) {
    Ui mark = widget.Child(std::move(name)).Stretch();
    mark.Fill(colour, "pill");
    mark.Child("Icon").Stretch({18, 18, 18, 18}).Picture(iconKey);
    mark.Object().SetActive(false);
    return mark.Object();
}

}  // namespace

void FriendStatusPresenter::BuildTemplate(GameObject& root) {
    Ui widget = Ui(root).Stretch();
    auto& presenter = widget.Add<FriendStatusPresenter>();
    auto& add = GameButton::BuildIcon(widget, "SendFriendRequestButton", "UI/Icon_PersonAdd", 96);
    add.GetGameObject().SetActive(false);
    presenter.sendFriendRequestButton = add.button;
    presenter.pendingIcon = WeakRef(&BuildMark(widget, "PendingIcon", "navyRaised", "UI/Icon_Clock"));
    presenter.friendIcon = WeakRef(&BuildMark(widget, "FriendIcon", "success", "UI/Icon_Check"));
}
