// The login screen and the account dialogs: the terms in both modes with the full text, and
// the operators' ban and warning notices.
#include <memory>

#include "framework/widgets/LoadingAnimation.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "server/Popup_AuthorizationAlert.h"
#include "server/Popup_MoreTOS.h"
#include "server/Popup_TOS.h"
#include "tests/gallery/Gallery.h"

namespace {

template <typename T>
T& OverLogin(SceneDriver& driver) {
    driver.OpenScreen<Panel_Authenticate>();
    return driver.OpenDialog<T>(true);
}

// A player whose account the operators have acted on: banned for 1 day, 2 hours, 3 minutes
// and 4 seconds from the server time the login read.
void NoticedPlayer() {
    auto nakama = std::make_shared<NakamaManager>();
    nakama->ServerTime = {1798400000000, DateTime::FromUnixSeconds(1798400000).ToLocalTime()};
    auto profile = std::make_shared<NakamaUserData>();
    profile->DisplayName = "آرمان";
    profile->UnbanDateTime = DateTime::FromUnixSeconds(1798400000 + ((24 + 2) * 60 + 3) * 60 + 4).ToLocalTime();
    nakama->selfNakamaUserData = profile;
    ServiceLocator::Register(nakama);
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_Authenticate_Connecting) {
    auto& login = driver.OpenScreen<Panel_Authenticate>();
    login.loadingAnimation->EnableLoadingAnimation();
}

PEMTAR_GALLERY_CASE(Popup_TOS_NotOptional) {
    OverLogin<Popup_TOS>(driver).Setup(Popup_TOS::TOS_State::NotOptional, [] {});
}

PEMTAR_GALLERY_CASE(Popup_TOS_Optional) { OverLogin<Popup_TOS>(driver).Setup(Popup_TOS::TOS_State::Optional, nullptr); }

PEMTAR_GALLERY_CASE(Popup_MoreTOS) { OverLogin<Popup_MoreTOS>(driver).Setup(); }

PEMTAR_GALLERY_CASE(Popup_AuthorizationAlert_Ban) {
    NoticedPlayer();
    OverLogin<Popup_AuthorizationAlert>(driver).Setup(true);
}

PEMTAR_GALLERY_CASE(Popup_AuthorizationAlert_Warning) {
    NoticedPlayer();
    OverLogin<Popup_AuthorizationAlert>(driver).Setup(false);
}
