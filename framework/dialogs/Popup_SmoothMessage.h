#pragma once
// The short self-closing note: one shaped line that goes away after 2.5 seconds by itself,
// without a sound or an opening animation.
#include <string>

#include "framework/core/Popup.h"

class Popup_SmoothMessage : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_SmoothMessage";
    static constexpr double kLifetimeSeconds = 2.5;

    // Editor-set.
    WeakRef<Text> text;

    void Setup(const std::string& message);
    // Marks the dialog closed and runs the base close, silently.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
