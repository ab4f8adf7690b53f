// The framework's screens and dialogs, and the widget kit.
#include "framework/dialogs/Popup_Message.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/WidgetSheet.h"

// Needs no step of its own; the gallery's settling time is all this screen gets before the
// picture.
PEMTAR_GALLERY_CASE(StartUpScreen) { driver.OpenScreen<Panel_Authenticate>(); }

PEMTAR_GALLERY_CASE(Toast) {
    driver.OpenScreen<Panel_Authenticate>();
    auto avatar = driver.Catalogue().LoadSprite("Avatars/Avatar_03");
    // Both toasts are raised before any frame is stepped, so the picture shows how a plain one and
    // one with an accept action get along.
    driver.Coordinator().CreateToastMsg("درخواست دوستی شما برای سارا فرستاده شد", avatar);
    driver.Coordinator().CreateAcceptToastMsg("علی شما را به بازی دعوت کرد", avatar, 8, [] {});
}

PEMTAR_GALLERY_CASE(Popup_Message_Timed) {
    driver.OpenScreen<Panel_Authenticate>();
    // This variant starts with the time and takes neither layer nor callback.
    driver.OpenDialog<Popup_Message>().Setup(5, "عدم دسترسی به میکروفن",
                                             "برای گفتگوی صوتی، دسترسی به میکروفن را در تنظیمات گوشی باز کنید.");
}

PEMTAR_GALLERY_CASE(Popup_Message_OkAndClose) {
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_Message>().Setup("درخواست دوستی", "آرش درخواست دوستی شما را پذیرفت.", [] {}, true);
}

// Draws on a named stage with no screen opened behind it.
PEMTAR_GALLERY_CASE(WidgetSheet) { BuildWidgetSheet(driver.Stage("WidgetSheet")); }
