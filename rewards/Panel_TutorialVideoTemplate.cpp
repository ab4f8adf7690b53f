// The tutorial video's screen: the video over a dark backdrop, a loading line until it is ready
// and the skip button at the top.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"
#include "rewards/Panel_TutorialVideo.h"

void Panel_TutorialVideo::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_TutorialVideo>();
    Ui ui(root);
    ui.Child("Backdrop").Stretch().Fill("navyDeep");
    // The video keeps its shape inside the portrait screen.
    Ui video = ui.Child("Video").Anchor(Ui::kCenter).Size(1080, 1920);
    auto& picture = video.Add<Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    auto& player = video.Add<VideoPlayer>();
    player.targetImage = WeakRef(&picture);
    player.stillDuration = 8;
    screen.videoPlayer = WeakRef(&player);

    auto& loading = ui.Child("LoadingText").Anchor(Ui::kCenter).Size(800, 120).Label("در حال آماده شدن ویدیو...", "Title",
                                                                                     TextAnchor::MiddleCenter);
    loading.wrap = false;
    screen.loadingText = WeakRef(&loading.GetGameObject());

    auto& skip = GameButton::Build(ui, "SkipButton", ButtonKind::Secondary, "رد کردن", {320, 120});
    Ui(skip.GetGameObject()).Anchor(Ui::kTopLeft).Offset(200, -110);
    skip.button->onClick.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->Close();
    });
    screen.skipButton = WeakRef(&skip.GetGameObject());
}
