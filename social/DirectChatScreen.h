#pragma once
// The direct chat screen as the screens that open it see it: opened by its catalogue key, then
// set up with the joined channel and the friend's user id; it loads the messages and marks
// them seen. The screen itself (Panel_DirectChat) derives from it.
#include <string>

#include "engine/Task.h"
#include "framework/core/Panel.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

class DirectChatScreen : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_DirectChat";

    [[nodiscard]] virtual Task<void> Setup(Channel channel, std::string userId) = 0;
};
