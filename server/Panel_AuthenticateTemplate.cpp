#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/StartUpScreen.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "server/Panel_Authenticate.h"

// The game's opening look (its board motif, name and "connecting" line) with the loading
// spinner, which the set-up shows while the login runs.
void Panel_Authenticate::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_Authenticate>();
    StartUpScreen::Build(root);
    // The opening look stays clear: no dimming, the spinner under the "connecting" line.
    auto& loading = LoadingAnimation::Build(root);
    if (auto* overlay = loading.loadingGameObject.Get()) {
        if (auto* dim = overlay->GetComponent<Image>()) dim->color.a = 0;
        if (auto* spinner = overlay->GetChild(0)) {
            if (auto* rect = spinner->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, -470});
        }
    }
    screen.loadingAnimation = WeakRef(&loading);
}

void Panel_Authenticate::OnCreated() {
    Panel::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"loadingAnimation", loadingAnimation.Get() != nullptr}});
#endif
}
