/*
 * Passes links to ClientCoordinator::onDeepLinkActivated and checks which purchase event the
 * EventBroker raises for a listener. A link counts when its marker is followed by exactly three
 * digits and then by the end or a "?" with data. Code 300 raises a success that carries the data
 * as its transaction id, 333 raises a failure, and other codes only log a warning.
 * GenerateDeepLinkUrl is checked for the opposite direction, including that its result can be read
 * back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/Console.h"
#include "framework/core/ClientCoordinator.h"
#include "economy/FailedPurchase.h"
#include "economy/SuccessPurchase.h"
#include "framework/core/EventBroker.h"
#include "server/NakamaManager.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace {

struct PaymentListener : WeakReferable {
    std::vector<SuccessPurchase> successes;
    std::vector<FailedPurchase> failures;
    void OnSuccess(const SuccessPurchase& purchase) { successes.push_back(purchase); }
    void OnFailed(const FailedPurchase& purchase) { failures.push_back(purchase); }
};

class DeepLinkTest : public ::testing::Test {
protected:
    // The members, the coordinator among them, already exist when this body runs. Clearing first
    // means that the coordinator later finds this broker and facade, not services left from an
    // earlier setup.
    DeepLinkTest() {
        ServiceLocator::Clear();
        ServiceLocator::Init();
        ServiceLocator::Register(broker);
        nakama->DeepLinkBaseUrl = "https://pay.example/back?to=";
        ServiceLocator::Register(nakama);
        broker->ZarinpalPurchaseSuccess.Add(listener, &PaymentListener::OnSuccess);
        broker->ZarinpalPurchaseFailed.Add(listener, &PaymentListener::OnFailed);
    }
    // Runs before the members are destroyed, so the registry does not hold the broker and the
    // facade beyond the test.
    ~DeepLinkTest() override { ServiceLocator::Clear(); }

    FrameworkTestWorld world;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<NakamaManager> nakama = std::make_shared<NakamaManager>();
    PaymentListener listener;
    ClientCoordinator& coordinator = world.scene.CreateObject("ClientCoordinator").AddComponent<ClientCoordinator>();
};

TEST_F(DeepLinkTest, IncomingLinksAreReadByTheirThreeDigitCode) {
    struct Case {
        const char* name;
        std::string link;
        std::optional<std::string> transaction;  // a success with this id
        bool failure;
        const char* warning;  // the warning logged instead, if any
    };
    const std::string app = "https://pay.example/back?to=tarnopemtar://game?";
    // An empty transaction means a success with an empty id, while nullopt means no success at
    // all. "Tarnowix_DLT_12" has too few digits, so the search goes on to the second marker and
    // finds 300 with "t=5". The last row is over a megabyte long and must be turned down with the
    // ordinary warning; a matcher that recurses for each character could run out of stack on it.
    const std::vector<Case> cases{
        {"success", app + "Tarnowix_DLT_300", "", false, nullptr},
        {"success with data", app + "Tarnowix_DLT_300?x=1&y=2", "x=1&y=2", false, nullptr},
        {"failure", app + "Tarnowix_DLT_333", std::nullopt, true, nullptr},
        {"failure ignores its data", app + "Tarnowix_DLT_333?ref=7", std::nullopt, true, nullptr},
        {"unknown code", app + "Tarnowix_DLT_301", std::nullopt, false, "Invalid deep link type: 301"},
        {"four digits", app + "Tarnowix_DLT_3000", std::nullopt, false, "No valid deep link number found."},
        {"no digits", app + "Tarnowix_DLT_", std::nullopt, false, "No valid deep link number found."},
        {"text after the digits", app + "Tarnowix_DLT_300abc", std::nullopt, false, "No valid deep link number found."},
        {"Persian digits", app + "Tarnowix_DLT_۳۰۰", std::nullopt, false, "No valid deep link number found."},
        {"a line break in the data", app + "Tarnowix_DLT_300?a\nb", std::nullopt, false,
         "No valid deep link number found."},
        {"a later marker is found", "Tarnowix_DLT_12 then Tarnowix_DLT_300?t=5", "t=5", false, nullptr},
        {"a megabyte of markers", std::string(1 << 20, 'x') + std::string(20000, '?') + "Tarnowix_DLT_" +
                                      std::string(100000, '9'),
         std::nullopt, false, "No valid deep link number found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is shared by the rows, so the events of the previous one have to go first.
        listener.successes.clear();
        listener.failures.clear();
        ConsoleCapture capture;
        coordinator.onDeepLinkActivated(c.link);
        // The link is kept even when it is turned down.
        EXPECT_EQ(coordinator.deeplinkURL, c.link);
        // An ASSERT, because the checks below read successes[0], which must not happen on an empty
        // list.
        ASSERT_EQ(listener.successes.size(), c.transaction ? 1u : 0u);
        if (c.transaction) {
            EXPECT_EQ(listener.successes[0].transactionID, *c.transaction);
            EXPECT_EQ(listener.successes[0].productId, "");
            EXPECT_EQ(listener.successes[0].orderID, "");
        }
        ASSERT_EQ(listener.failures.size(), c.failure ? 1u : 0u);
        if (c.failure) {
            EXPECT_EQ(listener.failures[0].PurchaseFailReason, PurchaseFailReason::PurchaseFailedHandler);
        }
        if (c.warning) {
            EXPECT_TRUE(capture.Contains(c.warning));
        }
    }
}

TEST_F(DeepLinkTest, ReturnLinksFollowTheConfiguredBaseAddress) {
    ConsoleCapture capture;
    EXPECT_EQ(coordinator.GenerateDeepLinkUrl(DeepLinkType::ZarinpalFail),
              "https://pay.example/back?to=tarnopemtar://game?Tarnowix_DLT_333");
    EXPECT_EQ(coordinator.GenerateDeepLinkUrl(DeepLinkType::ZarinpalSuccess),
              "https://pay.example/back?to=tarnopemtar://game?Tarnowix_DLT_300");
    EXPECT_TRUE(capture.Contains("Generated DeepLink: https://pay.example/back?to=tarnopemtar://game?Tarnowix_DLT_333"));
    // A generated link comes back as the same kind.
    coordinator.onDeepLinkActivated(coordinator.GenerateDeepLinkUrl(DeepLinkType::ZarinpalSuccess));
    // This counts the round trip alone: generating the two links above raises no event.
    EXPECT_EQ(listener.successes.size(), 1u);
}

TEST_F(DeepLinkTest, WithNobodyListeningAReturnLinkIsOnlyLogged) {
    // Only the success handler is removed, so raising that event with no subscriber must simply
    // return. The link below has no base address in front, which shows that the marker alone is
    // enough.
    broker->ZarinpalPurchaseSuccess.Remove(listener, &PaymentListener::OnSuccess);
    coordinator.onDeepLinkActivated("tarnopemtar://game?Tarnowix_DLT_300?x=1");
    EXPECT_TRUE(listener.successes.empty());
}

}  // namespace
