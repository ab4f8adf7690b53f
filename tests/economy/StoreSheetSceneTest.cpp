// The desktop's store sheet as a player meets it: a store purchase opens it, and its buttons, or
// closing it, answer the waiting purchase once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/Popup_StoreSheet.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "tests/support/SceneDriver.h"

namespace {

// Plays the store sheet in a headless scene against a real DesktopBillingPlugin. Purchase raises
// sheetRequested, whose handler opens the popup; tapping a button answers the plugin, which raises
// a paid or failed event that lands in answers as text. The cases share one fixture, so each must
// leave no sheet up, no purchase pending and no product owned before the next begins.
struct StoreSheetSceneTest : ::testing::Test {
    StoreSheetSceneTest() {
        billing->Initialize("key");
        sheet = billing->sheetRequested.Subscribe([this](const std::string& product) {
            Popup_StoreSheet::Open(billing, product);
        });
        paid = billing->purchaseSucceeded.Subscribe([this](const BillingPurchase& p) { answers.push_back("paid " + p.productId); });
        failed = billing->purchaseFailed.Subscribe([this](const std::string& e) { answers.push_back(e); });
    }
    bool Up() { return driver.Coordinator().PopupIsUp<Popup_StoreSheet>(); }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::shared_ptr<DesktopBillingPlugin> billing = std::make_shared<DesktopBillingPlugin>("Myket", std::filesystem::path());
    // Declared after billing, so they are destroyed before the fixture lets go of the plugin they
    // listen to.
    EventSubscription sheet, paid, failed;
    std::vector<std::string> answers;
};

TEST_F(StoreSheetSceneTest, EachButtonAnswersThePurchaseOnceAndClosesTheSheet) {
    struct Case {
        const char* name;
        const char* button;
        const char* answer;
    };
    const std::vector<Case> cases{{"pay", "PayButton", "paid com.vorlane.pemtar.coin2"},
                                  {"cancel", "CancelButton", "USER_CANCELED"},
                                  {"fail", "FailButton", "BILLING_UNAVAILABLE"},
                                  {"close", "CloseButton", "USER_CANCELED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        billing->Purchase("com.vorlane.pemtar.coin2");
        // Checked before any frame is stepped, so the sheet has to open within the Purchase call
        // itself.
        ASSERT_TRUE(Up());
        driver.Step(1);  // the opening animation has grown the card to its size
        // The Persian title says the payment is in Myket, matching the store name the plugin was
        // constructed with.
        EXPECT_EQ(driver.TextOf("Store"), "پرداخت در مایکت");
        ASSERT_TRUE(driver.Tap(c.button));
        driver.Frames(2);
        // Compares the whole list, so a second answer fails too: if closing the sheet after paying
        // also cancelled, "USER_CANCELED" would follow the paid entry.
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_FALSE(Up());
        EXPECT_FALSE(billing->Pending());
        // Only the pay case leaves a product owned. Without consuming it, the next case's Purchase
        // of coin2 would be refused as already owned.
        if (billing->Unconsumed().size() == 1) billing->ConsumeProduct("com.vorlane.pemtar.coin2");
    }
}

}  // namespace
