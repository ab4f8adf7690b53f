#pragma once
// The rating prompt: five stars to tap and a submit. No star keeps the prompt with a hint over
// it; one to three stars thank the player; four or five open the store app's rating page half a
// second later, thank the player and remember that they rated ("PLAYER_RATED").
#include <functional>
#include <memory>
#include <vector>

#include "engine/world/Sprite.h"
#include "framework/core/Popup.h"

class Image;

class Popup_RateUs : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_RateUs";
    static constexpr const char* kPlayerRatedKey = "PLAYER_RATED";
    static constexpr double kStorePageDelaySeconds = 0.5;

    int rate = 0;  // 0 to the number of stars
    // Editor-set.
    std::shared_ptr<const Sprite> emptyStar;
    std::shared_ptr<const Sprite> fullStar;
    std::vector<WeakRef<Image>> stars;

    void Setup(std::function<void()> closeAction);
    // The first `rating` stars full, the rest empty.
    void SetStar(int rating);
    void submit();
    // Opens the market's rating page in its store app; the player counts as having rated.
    static void OpenRateUsPanel();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    std::function<void()> closeAction;  // kept from Setup; the prompt's openers give none
    bool storePageScheduled = false;
};
