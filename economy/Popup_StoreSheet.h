#pragma once
// The desktop's store sheet: where a store purchase is paid when no phone store is at hand. It
// names the store, shows the pack with its picture and price, and answers the waiting purchase
// with pay, cancel or a payment error. Closing it any other way cancels.
#include <memory>
#include <string>

#include "framework/core/Popup.h"

class DesktopBillingPlugin;
class Image;
class Text;

class Popup_StoreSheet final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_StoreSheet";

    // Opens the sheet over the current dialogs for the purchase waiting in `billing`; without a
    // coordinator the purchase fails at once.
    static void Open(std::weak_ptr<DesktopBillingPlugin> billing, const std::string& productId);

    void Setup(std::weak_ptr<DesktopBillingPlugin> billing, const std::string& productId);
    void PayButton();
    void CancelButton();
    void FailButton();
    void Close() override;

    WeakRef<Text> storeText;  // editor-set
    WeakRef<Text> packText;   // editor-set
    WeakRef<Text> priceText;  // editor-set
    WeakRef<Image> packImage;  // editor-set

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    // Answers once, then closes.
    void Answer(void (DesktopBillingPlugin::*answer)());

    std::weak_ptr<DesktopBillingPlugin> billing;
    bool answered = false;
};
