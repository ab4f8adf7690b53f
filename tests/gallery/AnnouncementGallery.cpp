// Developer announcements: the dialog in both layouts and the special announcement's button.
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/DevTool.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/files/FileUtils.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "framework/core/ServiceLocator.h"
#include "framework/announcements/DevAnnouncementHomeButton.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"

namespace {

// Sets up pictures of the announcement dialog, the special announcement's button and the developer
// tool. The announcement cases start from a fresh facade, add an announcement under its ID and put
// its picture in the file cache, all before the dialog or button is built. This constant is the
// time the announcement rules are told it is, so expiry dates are counted from it and do not
// depend on the day of the run.
constexpr int64_t kNow = 1'800'000'000;

// A picture already in the file cache under `key`, as an earlier download would have left it.
void Cached(const std::string& key, const std::string& address, const std::string& sprite) {
    const auto path = AssetCatalogue::DefaultRoot() / "sprites" / (sprite + ".png");
    (void)FileUtils::SaveImage(Texture2D{path.string(), 0, 0}, key);
    // The address is kept beside the picture under the key with "URL" added. Both callers pass the
    // announcement's own ID and picture address, and these must stay in step with the
    // announcement.
    StoredSettings::Shared().SetString(key + "URL", address);
}

std::shared_ptr<NakamaManager> Facade() {
    // Clearing comes first so that services from an earlier case are gone, and registering comes
    // last so that the new facade is not cleared with them. The caller gets the same object that
    // is registered and can fill it afterwards.
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto nakama = std::make_shared<NakamaManager>();
    ServiceLocator::Register(nakama);
    DeveloperAnnouncementRules::SetClockForTests([] { return kNow; });
    return nakama;
}

// Everything but the aspect is fixed, so the two pictures differ in layout alone.
DeveloperAnnouncement Festival(MediaAspect aspect) {
    DeveloperAnnouncement a;
    a.ID = "festival";
    a.Title = "جشنواره‌ی زمستانی";
    a.Message = "تا پایان هفته، هر بازی آنلاین دو برابر سکه می‌دهد و جایزه‌ی ورود روزانه بیشتر است. با دوستانتان بازی کنید و "
                "در جدول امتیازها بالا بروید!";
    a.LinkButtonLabel = "مشاهده";
    a.Link = "https://example.org/festival";
    a.MediaURL = "https://cdn.example.org/festival.png";
    a.AnnouncementMediaType = AnnouncementMediaType::Image;
    a.MediaAspect = aspect;
    return a;
}

void OpenFestival(SceneDriver& driver, MediaAspect aspect) {
    auto nakama = Facade();
    const auto a = Festival(aspect);
    // Added before the dialog is set up, since Setup is given only a scope and a mode and not the
    // announcement itself.
    nakama->PublicDeveloperAnnouncements.TryAdd(a.ID, a);
    Cached(a.ID, a.MediaURL, "Cosmetics/Banner_Default");
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_DeveloperAnnouncement>().Setup({AnnouncementScope::Public}, AnnouncementMode::Auto);
    driver.Frames(2);
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_DeveloperAnnouncement_Landscape) { OpenFestival(driver, MediaAspect::Landscape); }
PEMTAR_GALLERY_CASE(Popup_DeveloperAnnouncement_Portrait) { OpenFestival(driver, MediaAspect::Portrait); }

PEMTAR_GALLERY_CASE(SpecialDevAnnouncementButton) {
    auto nakama = Facade();
    DeveloperAnnouncement a;
    a.ID = "special";
    a.AnnouncementScope = AnnouncementScope::Special;
    a.IconURL = "https://cdn.example.org/special.png";
    // 1 day, 2 hours, 3 minutes and 4 seconds after the fixed time, 93784 s in all. Each unit has
    // a different number, so a swapped unit would show in the picture.
    a.ExpirationDate = kNow + 86400 + 2 * 3600 + 3 * 60 + 4;
    nakama->SpecialDeveloperAnnouncements.TryAdd(a.ID, a);
    Cached(a.ID, a.IconURL, "UI/Icon_Gift");
    auto& stage = driver.Stage();
    Ui(stage).Child("Back").Stretch().Fill("navy");
    auto& button = SpecialDevAnnouncementButton::Build(Ui(stage));
    Ui(button.GetGameObject()).Anchor(Ui::kCenter).Scale(1.6f);
    driver.Frames(3);
}

PEMTAR_GALLERY_CASE(DevTool_Panel) {
    driver.OpenScreen<Panel_Authenticate>();
    // The tool gets a stage of its own, apart from the screen opened beneath it.
    auto& tool = DevTool::Build(driver.Stage("DevTool"));
    tool.OpenPanel();
}

PEMTAR_GALLERY_CASE(DevTool_InfoLabel) {
    driver.OpenScreen<Panel_Authenticate>();
    auto& tool = DevTool::Build(driver.Stage("DevTool"));
    // Both values are set before ShowInfo so that they are in place when the label is shown. The
    // text size is held as a string, not a number.
    tool.mmrAbTest = "B";
    tool.infoTextSize = "30";
    tool.ShowInfo();
}
