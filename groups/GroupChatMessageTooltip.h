#pragma once
// The group chat's sender tooltip: the sender's name with a profile button and a report button,
// opened at the tapped bubble and closed by its close button or any scrolling of the chat.
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class Button;
class RectTransform;
class ScrollRect;
class Text;

class GroupChatMessageTooltip final : public Component {
public:
    static constexpr double kOpenSeconds = 0.15;
    static constexpr double kCloseSeconds = 0.05;

    // Editor-set.
    WeakRef<Button> closeButton;
    WeakRef<Text> playerNameText;
    WeakRef<Button> profileButton, reportButton;
    WeakRef<GameObject> tooltipBody;
    WeakRef<ScrollRect> scrollRect;

    // Moves the body to the anchor at once and grows it in; the buttons act for `userId`.
    void Setup(const std::string& userId, const std::string& name, GameObject* anchor);
    void CloseToolTip();

    // The chat's scroll list lies in `list`; a tap on the close area (the whole chat behind the
    // body) closes it.
    static GroupChatMessageTooltip& Build(GameObject& parent, ScrollRect& list);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    uint64_t scrollListener = 0;
};
