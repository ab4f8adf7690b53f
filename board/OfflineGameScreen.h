#pragma once
// The offline game screen as its opener sees it: the screen registered as "Panel_OfflineGame"
// derives from this and starts a game in Setup.
#include <memory>

#include "board/GamePlatform.h"
#include "board/PemtarPresenterConfigScriptableObject.h"
#include "framework/core/Panel.h"

class OfflineGameScreen : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_OfflineGame";

    // Starts a game of `platform` (OfflineBot or OfflineLocal) for `playerNumber` (2 or 4) seats
    // on the board `presenterConfig` lays out.
    virtual void Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> presenterConfig,
                       GamePlatform platform, int playerNumber) = 0;
};
