/*
 * Checks the toasts that the coordinator puts into the scene's toast area: their order, lifetime,
 * picture and accept button, and the reminder that turns into one. The fixture's constructor
 * starts the client and clears the login's dialog, so tests begin with the area alone to look at.
 * They create toasts through the coordinator, let time pass with RunSeconds and read the area's
 * children back through Shown.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/toasts/AcceptToastMsg.h"
#include "framework/platform/NotificationManager.h"
#include "framework/core/SceneDataHolder.h"
#include "tests/framework/ClientTestWorld.h"

namespace {

class ToastTest : public ::testing::Test {
protected:
    ToastTest() {
        client.Start();
        // The login's attempt at a server that is not there ends on its dialog; toasts are
        // looked at without it.
        client.WaitForTheLoginAttempt();
        // Has to follow the wait: closed any earlier, the login's dialog would still be to come
        // and could open in the middle of a test.
        client.coordinator->CloseAllPopup();
        client.world.RunFrames(1);
    }
    GameObject& Area() { return *client.coordinator->sceneDataHolder->toastContentTransform.Get(); }
    // The texts of the toasts still in the area, first child first.
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        // Children without a ToastMsg are skipped, so the result can be shorter than the child
        // count.
        for (size_t i = 0; i < Area().ChildCount(); ++i) {
            if (auto* toast = Area().GetChild(i)->GetComponent<ToastMsg>()) texts.push_back(toast->text->text);
        }
        return texts;
    }
    // Counts 60 frames to a second and cuts off the rest: 3.1 s gives 186 frames, 1.1 s gives 66.
    void RunSeconds(double seconds) { client.world.RunFrames(static_cast<int>(seconds * 60)); }
    // Newest toasts come first, so child 0 is the last one made. It is dereferenced unchecked and
    // must therefore be an accept toast.
    AcceptToastMsg& LastAcceptToast() { return *Area().GetChild(0)->GetComponent<AcceptToastMsg>(); }
    size_t ToastSoundsPlayed() {
        size_t count = 0;
        // Each match adds 1. The history is counted in full, so the number covers the whole test
        // and not the time since the last call.
        for (const auto& played : client.world.audio.History()) count += played.clip.find("TOAST") != std::string::npos;
        return count;
    }

    ClientTestWorld<FrameworkTestWorld> client;
};

TEST_F(ToastTest, TheNewestToastLeadsAndEachGoesFourSecondsAfterItCame) {
    client.coordinator->CreateToastMsg("one");
    RunSeconds(1);
    client.coordinator->CreateToastMsg("two");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(ToastSoundsPlayed(), 2u);
    // Toasts are no dialogs: closing every dialog leaves them.
    EXPECT_EQ(client.coordinator->PopupStackCount(), 0);
    client.coordinator->CloseAllPopup();

    // "one" is now 4.1 s old and past its four seconds, while "two" is 3.1 s old. One more second
    // brings "two" to 4.1 s as well.
    RunSeconds(3.1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"two"});
    RunSeconds(1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastTest, TheToastShowsItsPictureOrTheGameIcon) {
    auto picture = Sprite::Create(std::make_shared<Texture2D>(Texture2D{"avatar.png", 64, 64}), Rect(0, 0, 64, 64));
    client.coordinator->CreateToastMsg("with picture", picture);
    client.coordinator->CreateToastMsg("with the game icon");
    // The toast created last stands first, so index 0 is the one made without a picture.
    auto* iconToast = Area().GetChild(0)->GetComponent<ToastMsg>();
    auto* pictureToast = Area().GetChild(1)->GetComponent<ToastMsg>();
    EXPECT_EQ(pictureToast->avatarImage->sprite, picture);
    EXPECT_EQ(iconToast->avatarImage->sprite, client.coordinator->sceneDataHolder->gameIcon);
}

TEST_F(ToastTest, AnAcceptToastRunsItsActionOnceAndGoesAfterItsLifetime) {
    int accepted = 0;
    client.coordinator->CreateAcceptToastMsg("invite", nullptr, 3, [&] { ++accepted; });
    auto& toast = LastAcceptToast();
    toast.acceptButton->onClick.Invoke();
    // Raised again with no frame in between, so the first press alone has to shut the action off.
    toast.acceptButton->onClick.Invoke();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(toast.acceptButton->Interactable());

    // With an empty action the press must still disable the button; calling an empty std::function
    // would throw.
    client.coordinator->CreateAcceptToastMsg("no action", nullptr, 3, {});
    auto& plain = LastAcceptToast();
    plain.acceptButton->onClick.Invoke();
    EXPECT_FALSE(plain.acceptButton->Interactable());

    // Both toasts were made with a lifetime of 3 and in the same frame, so 3.1 s covers them both,
    // short of the four seconds of a plain toast.
    RunSeconds(3.1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastTest, AReminderThatComesDueWhileTheGameRunsIsShownAsAToast) {
    // Its fire time is the present moment, so it is due as soon as it is sent. The toast joins
    // title and text with a line break.
    LocalNotification reminder{"جایزه روزانه آماده شد ⏰", "بیا بگیرش", "small", "large", std::chrono::system_clock::now()};
    client.platform.services.notifications->SendNotification(reminder, NotificationManager::kChannelId);
    RunSeconds(1.1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"جایزه روزانه آماده شد ⏰\nبیا بگیرش"});
}

}  // namespace
