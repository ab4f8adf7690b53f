// The announcement dialog's two layouts: a wide picture over the text, or a smaller picture
// beside more text; each with its own action and close buttons at the card's foot.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/announcements/AnnouncementVideoPlayer.h"
#include "framework/files/ImageDownloader.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

namespace {

// Shown in both the picture and the video area until real media replaces it.
constexpr const char* kPlaceholder = "UI/Logo";

// Returns null when there is no current catalogue, so a template can still be built without one.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// Stacks the picture area and the video area in one frame with the same inset of 12, so they cover
// the same rectangle. ShowNext then activates at most one of them. In the landscape frame of 860
// by 482 each area is 836 by 458.
void BuildMedia(Ui area, DevAnnouncementPopupAspect& aspect) {
    Ui frame = area.Child("MediaFrame").Stretch();
    frame.Frame("panel");
    Ui imageArea = frame.Child("AnnouncementImage").Stretch({12, 12, 12, 12});
    auto& picture = imageArea.Picture(kPlaceholder);
    auto& downloader = imageArea.Add<ImageDownloader>();
    downloader.image = WeakRef(&picture);
    downloader.placeholder = SpriteOf(kPlaceholder);
    aspect.AnnouncementImage = WeakRef(&downloader);

    Ui videoArea = frame.Child("AnnouncementVideo").Stretch({12, 12, 12, 12});
    Ui still = videoArea.Child("Still").Stretch();
    auto& stillImage = still.Picture(kPlaceholder);
    auto& video = videoArea.Add<AnnouncementVideoPlayer>();
    // A name, not a reference: it matches the player template that
    // BuildAnnouncementVideoPlayerCopy builds below.
    video.videoPlayer = "AnnouncementVideoPlayerCopy";
    video.image = WeakRef(&stillImage);
    video.placeholder = SpriteOf(kPlaceholder);
    aspect.AnnouncementVideo = WeakRef(&video);
    // Starts hidden so that the picture and the video area do not overlap before ShowNext chooses.
    videoArea.Object().SetActive(false);
}

// Builds one complete layout under its own root and records its parts in aspect. The two layouts
// differ only in where the media and the description go; switching the root shows or hides
// everything built here.
void BuildAspect(Ui content, std::string name, bool landscape, DevAnnouncementPopupAspect& aspect) {
    Ui root = content.Child(name).Stretch();
    aspect.rootObj = WeakRef(&root.Object());
    if (landscape) {
        BuildMedia(root.Child("Media").Anchor(Ui::kTop).Size(860, 482), aspect);
        // The inset of 510 clears the 482 high media above and leaves a gap of 28.
        Ui text = root.Child("Description").Stretch({0, 0, 510, 0});
        auto& label = text.Label("", "Body", TextAnchor::UpperRight);
        label.wrap = true;
        aspect.DescriptionText = WeakRef(&label);
    } else {
        BuildMedia(root.Child("Media").Anchor(Ui::kTopRight).Size(400, 620), aspect);
        // Here the media stands at the right, 400 wide, so the inset of 430 leaves a gap of 30
        // beside it.
        Ui text = root.Child("Description").Stretch({0, 430, 0, 0});
        auto& label = text.Label("", "Body", TextAnchor::UpperRight);
        label.wrap = true;
        aspect.DescriptionText = WeakRef(&label);
    }
    // Each layout's buttons sit in the card's foot, below the content, and show with it.
    Ui row = root.Child("Buttons").StretchWidth(DialogCard::kButtonsHeight, 0).Offset(0, -150);
    row.Row("m", {}, TextAnchor::MiddleCenter);
    // The label starts empty because ShowNext writes each announcement's own button text through
    // ButtonText. The close button below keeps its fixed caption.
    auto& action = GameButton::Build(row, "ActionButton", ButtonKind::Primary, "", {420, 150});
    aspect.Button = WeakRef(&action);
    aspect.ButtonText = action.label;
    auto& close = GameButton::Build(row, "CloseButton", ButtonKind::Secondary, "بعدی", {320, 150});
    aspect.CloseButton = WeakRef(&close);
}

}  // namespace

// The component is added before the layouts are built, because BuildAspect writes its references
// straight into the dialog's two aspect fields.
void Popup_DeveloperAnnouncement::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_DeveloperAnnouncement>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1260}, false);
    BuildAspect(card.Content(), "Landscape", true, dialog.landscapePopupAspect);
    BuildAspect(card.Content(), "Portrait", false, dialog.portraitPopupAspect);
    // Both layouts share the card's single title label, so ShowNext writes the same text object
    // whichever layout is active.
    dialog.landscapePopupAspect.TitleText = card.title;
    dialog.portraitPopupAspect.TitleText = card.title;
    // Leaves only the landscape layout visible until ShowNext sets both roots from the
    // announcement's media aspect.
    dialog.portraitPopupAspect.rootObj->SetActive(false);
}

void Popup_DeveloperAnnouncement::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Checks both layouts, as either may be needed at run time. ShowNext skips dead references
    // without a log line, so a missing field would otherwise just leave its part blank. Builds
    // with NDEBUG leave the check out.
    for (const auto* aspect : {&landscapePopupAspect, &portraitPopupAspect}) {
        CheckEditorFields(kTemplateKey, {{"rootObj", aspect->rootObj.Get() != nullptr},
                                         {"Button", aspect->Button.Get() != nullptr},
                                         {"CloseButton", aspect->CloseButton.Get() != nullptr},
                                         {"ButtonText", aspect->ButtonText.Get() != nullptr},
                                         {"TitleText", aspect->TitleText.Get() != nullptr},
                                         {"DescriptionText", aspect->DescriptionText.Get() != nullptr},
                                         {"AnnouncementImage", aspect->AnnouncementImage.Get() != nullptr},
                                         {"AnnouncementVideo", aspect->AnnouncementVideo.Get() != nullptr}});
    }
#endif
}

// The player the video area copies for each video: a video player drawing into the still.
void BuildAnnouncementVideoPlayerCopy(GameObject& root) {
    Ui(root).Stretch();
    root.AddComponent<VideoPlayer>();
}
