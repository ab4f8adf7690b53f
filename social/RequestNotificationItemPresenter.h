#pragma once
// One received friend request in the inbox: the sender's avatar, frame, name and level, the
// request's sentence, and the accept, reject and profile buttons. The row only shows and
// reports; accepting and rejecting are the inbox's.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/NakamaUserData.h"

class Button;
class CosmeticLoader;
class Image;
class Text;

class RequestNotificationItemPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "RequestNotificationItemPresenter";
    static constexpr const char* kRequestSentence = "شما را به دوستی دعوت کرده است. ";

    // Given the sender's user id.
    using Action = std::function<void(std::string)>;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    // Editor-set.
    WeakRef<Image> avatarImage, frameImage;
    WeakRef<Text> displayNameText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    WeakRef<Button> profileButton, acceptButton, rejectButton;
    WeakRef<Text> messageText;

    NakamaUserData nakamaUserData;  // the sender

    // Completes with the row once it is filled; null when the row went meanwhile.
    [[nodiscard]] Task<RequestNotificationItemPresenter*> Setup(NakamaUserData sender, Action onAccept, Action onReject);
    void OnInspectProfile();

    // The sentence, then the sender's name in yellow.
    [[nodiscard]] static std::string RequestMessage(const std::string& displayName);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
