#pragma once
// The ad service over the two scriptable networks, with its random draw and its frame delay in
// the test's hands: draws come from a queue, and delayed work waits until the test runs the next
// frame (or the wait it asked for). Analytics go to a memory outbox.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/AdManager.h"
#include "engine/Console.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/ads/FakeAdivery.h"
#include "sdk/ads/FakeTapsell.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"

struct AdsWorld {
    AdsWorld() { ServiceLocator::Register(analytics); }
    ~AdsWorld() { ServiceLocator::Clear(); }

    struct Delayed {
        std::optional<double> wait;
        std::function<void()> action;
    };

    // Built on first use, so a test can script the networks first.
    AdManager& Ads() {
        if (!ads) {
            ads = std::make_shared<AdManager>(
                AdNetworks{tapsell, adivery, [this] { return reachable; }},
                [this](std::optional<double> wait, std::function<void()> action) { delayed.push_back({wait, std::move(action)}); },
                [this](int min, int max) {
                    drawRanges.emplace_back(min, max);
                    if (draws.empty()) return min;
                    const int r = draws.front();
                    draws.pop_front();
                    return r;
                });
        }
        return *ads;
    }
    // Runs what was delayed so far (whatever its wait); false when nothing was.
    bool NextFrame() {
        if (delayed.empty()) return false;
        auto now = std::move(delayed);
        delayed.clear();
        for (auto& d : now) d.action();
        return true;
    }
    int Lines(const std::string& text) const {
        int count = 0;
        for (const auto& line : console.Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The attribution events sent so far, by name, in order.
    std::vector<std::string> Attributions() const {
        std::vector<std::string> names;
        for (const auto& e : platform.Sent(MetrixStandin::kService, "event")) {
            for (const auto& [name, slug] : analytics->metricxEvents) {
                if (slug == e.fields["slug"]) names.push_back(name);
            }
        }
        return names;
    }
    void Show(AdType type = AdType::Gem) {
        Ads().ShowAd(type, [this] { ++rewards; });
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    ConsoleCapture console;
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<FakeTapsell> tapsell = std::make_shared<FakeTapsell>();
    std::shared_ptr<FakeAdivery> adivery = std::make_shared<FakeAdivery>();
    bool reachable = true;
    std::deque<int> draws;
    std::vector<std::pair<int, int>> drawRanges;
    std::vector<Delayed> delayed;
    std::shared_ptr<AdManager> ads;
    int rewards = 0;
};
