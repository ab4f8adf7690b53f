// The common dialogs and the dialogs around a game on the phone.
#include "board/Popup_FinishGame.h"
#include "board/Popup_LeaveMatch.h"
#include "board/Popup_OfflineOptions.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_RateUs.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/dialogs/Popup_UpdateNotice.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"

namespace {

// Opens the login screen first, so that the dialog has a real screen behind it, then returns the
// dialog before its Setup. Each case calls the Setup variant it wants to show; the settling time
// in RunGalleryCase follows.
template <typename T>
T& OverStartUp(SceneDriver& driver) {
    driver.OpenScreen<Panel_Authenticate>();
    return driver.OpenDialog<T>();
}

}  // namespace

// The time of 2 has to outlast the 0.6 seconds the gallery waits, or the message could be gone
// before the picture.
PEMTAR_GALLERY_CASE(Popup_Message_TimedOnLayer) {
    OverStartUp<Popup_Message>(driver).Setup("Popup", 2, "", "خرید شما با موفقیت انجام شد.");
}

PEMTAR_GALLERY_CASE(Popup_Message_TimedWithOk) {
    // The callback of this variant receives the dialog itself, unlike the plain callbacks below.
    // It stays empty because nothing is pressed.
    OverStartUp<Popup_Message>(driver).Setup("Popup", 5, "بازگشت به بازی",
                                             "بازی قبلی شما هنوز تمام نشده است. به آن برمی‌گردید.",
                                             [](Popup_Message*) {});
}

PEMTAR_GALLERY_CASE(Popup_Message_WaitClick) {
    // Takes the same kinds of argument as the timed case above, so the two pictures show what
    // waiting for a click changes.
    OverStartUp<Popup_Message>(driver).SetupWaitClick("Popup", 5, "منتظر حریف",
                                                      "حریف شما اتصالش را از دست داده است. کمی صبر کنید.",
                                                      [](Popup_Message*) {});
}

PEMTAR_GALLERY_CASE(Popup_Message_Close) {
    OverStartUp<Popup_Message>(driver).Setup("اتصال ضعیف", "اتصال اینترنت شما ضعیف است. دوباره تلاش کنید.");
}

PEMTAR_GALLERY_CASE(Popup_Message_OkWithoutClose) {
    // The closing false is the counterpart of the true in Popup_Message_OkAndClose, which uses the
    // same variant.
    OverStartUp<Popup_Message>(driver).Setup("دعوت پذیرفته شد", "شما به گروه سارا پیوستید.", [] {}, false);
}

PEMTAR_GALLERY_CASE(Popup_Message_OkOnLayer) {
    // The extra leading "Popup" selects the variant that names a layer; without it the first
    // string would be the title.
    OverStartUp<Popup_Message>(driver).Setup("Popup", "جایزه", "جایزه‌ی امروز شما به کیف پول اضافه شد.", [] {});
}

PEMTAR_GALLERY_CASE(Popup_Message_Legacy) {
    OverStartUp<Popup_Message>(driver).SetupLegacy("Popup", "کد هدیه", "کد هدیه‌ی شما: 48213", [] {}, nullptr);
}

PEMTAR_GALLERY_CASE(Popup_SmoothMessage) {
    OverStartUp<Popup_SmoothMessage>(driver).Setup("درخواست دوستی برای آرش فرستاده شد");
}

PEMTAR_GALLERY_CASE(Popup_ConnectionFailed_NoInternet) { OverStartUp<Popup_ConnectionFailed>(driver).Setup(); }

PEMTAR_GALLERY_CASE(Popup_ConnectionFailed_Error) {
    // The text brings its own line break and error code, so the picture also shows how a message
    // of two lines fits.
    OverStartUp<Popup_ConnectionFailed>(driver).SetupHandleNakama(
        "ارتباط با سرور بازی بر قرار نشد!\r\nکد خطا : 104");
}

PEMTAR_GALLERY_CASE(Popup_ConnectionFailed_Party) {
    OverStartUp<Popup_ConnectionFailed>(driver).SetupHandleParty("پیوستن به گروه دوستتان انجام نشد.", [] {});
}

PEMTAR_GALLERY_CASE(Popup_UpdateNotice_Soft) {
    OverStartUp<Popup_UpdateNotice>(driver).Setup(UpdateNoticeType::Soft, nullptr);
}

// Differs from the soft notice by the type alone, so the two pictures can be compared directly.
PEMTAR_GALLERY_CASE(Popup_UpdateNotice_Force) {
    OverStartUp<Popup_UpdateNotice>(driver).Setup(UpdateNoticeType::Force, nullptr);
}

PEMTAR_GALLERY_CASE(Popup_RateUs) {
    auto& rating = OverStartUp<Popup_RateUs>(driver);
    rating.Setup(nullptr);
    // Comes after Setup, so the four stars are put on a dialog that is already filled.
    rating.SetStar(4);
}

PEMTAR_GALLERY_CASE(Popup_OfflineOptions) {
    OverStartUp<Popup_OfflineOptions>(driver).Setup();
    // Found by object name, so renaming the button breaks this case. The picture shows the dialog
    // after the choice.
    driver.Tap("VersusBotButton");
}

// The three endings pair a player with a result: Player_One with Winner, Player_Two with Looser,
// Player_Unspecified with Tie.
PEMTAR_GALLERY_CASE(Popup_FinishGame_Win) {
    OverStartUp<Popup_FinishGame>(driver).Setup(PlayerID::Player_One, GameFinishState::Winner, [] {});
}

PEMTAR_GALLERY_CASE(Popup_FinishGame_Loss) {
    OverStartUp<Popup_FinishGame>(driver).Setup(PlayerID::Player_Two, GameFinishState::Looser, [] {});
}

PEMTAR_GALLERY_CASE(Popup_FinishGame_Draw) {
    OverStartUp<Popup_FinishGame>(driver).Setup(PlayerID::Player_Unspecified, GameFinishState::Tie, [] {});
}

PEMTAR_GALLERY_CASE(Popup_LeaveMatch) {
    OverStartUp<Popup_LeaveMatch>(driver).Setup(GamePlatform::OfflineBot, [] {}, [] {});
}
