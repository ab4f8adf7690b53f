#pragma once
// The developers' overlay, on top of everything in a developer build: a "DevTool" button that
// opens a panel with the analytics trial assignment, a server-address field and an information
// label (the data folder, the analytics configuration, the rating trial). It keeps nothing.
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class GameButton;
class InputField;

class DevTool : public Component {
public:
    static constexpr float kFontSize = 35;
    // The buttons' text while a finger is on them (white otherwise).
    static constexpr Color kPressedTextColor = Color(0.2f, 0.85f, 0.3f, 1);
    static constexpr int kDefaultInfoSize = 20;

    bool showDevTool = false;
    bool showInfoLabel = false;
    std::string infoTextSize = "25";
    std::string remoteCOnfig;
    std::string mmrAbTest;
    std::string ipText;

    // Editor-set.
    WeakRef<GameObject> openButton;
    WeakRef<GameObject> panel;
    WeakRef<GameObject> showInfoRow;
    WeakRef<GameObject> hideInfoButton;
    WeakRef<InputField> ipField;
    WeakRef<InputField> sizeField;
    WeakRef<Text> infoLabel;

    void OpenPanel();
    void ClosePanel();
    void ReadAbGroup();
    void ShowInfo();
    void HideInfo();
    // Applies the typed server address: the services are built anew.
    void ApplyServerAddress();
    // The label's size: `infoTextSize` as a whole number, else 20.
    [[nodiscard]] int InfoFontSize() const;
    [[nodiscard]] std::string InfoText() const;

    // The overlay on its own canvas over dialogs and toasts.
    static DevTool& Build(GameObject& root);

protected:
    void OnCreated() override;

private:
    void Refresh();
};
