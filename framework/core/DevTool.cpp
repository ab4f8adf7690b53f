/*
 * Builds the overlay's object tree in code and ties each button to a DevTool method. The panel and
 * info methods change the tool's flags or texts and then call Refresh, which copies that state
 * onto the widgets, so no handler sets visibility itself. ApplyServerAddress is the exception: it
 * hands over to the coordinator for a reset of the services. The tool holds its widgets by weak
 * references and tests them before use, so one that is gone or not yet built is skipped.
 */
#include "framework/core/DevTool.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"

namespace {

constexpr float kWidth = 1080, kHeight = 1920;

// Looked up on each call instead of being kept, so after a reset of the services the overlay reads
// the registry's present one. Null when none is registered, which callers test.
std::shared_ptr<BIManager> Analytics() { return ServiceLocator::TryFind<BIManager>(); }

// The overlay's one button style: white text, green while the finger is on the button.
class DevButtonText final : public Component {
public:
    WeakRef<Button> button;
    WeakRef<Text> label;

protected:
    // Polls the button on each update, since the colour follows its pressed state; either object
    // may be gone by then.
    void OnUpdate() override {
        auto* b = button.Get();
        auto* text = label.Get();
        if (!b || !text) return;
        text->color = b->CurrentState() == Selectable::State::Pressed ? DevTool::kPressedTextColor : Color::White();
    }
    // Hidden under a finger (the panel closed by its own button): white when it shows again.
    void OnDisabled() override {
        if (auto* text = label.Get()) text->color = Color::White();
    }
};

GameButton& DevButton(Ui parent, std::string name, std::string label, float width, float height,
                      std::function<void(DevTool&)> action, DevTool& tool) {
    auto& button = GameButton::Build(parent, std::move(name), ButtonKind::Secondary, std::move(label), {width, height});
    if (auto* text = button.label.Get()) {
        text->fontSize = DevTool::kFontSize;
        text->color = Color::White();
        auto& tint = button.GetGameObject().AddComponent<DevButtonText>();
        tint.button = button.button;
        tint.label = button.label;
    }
    // The tap holds the tool weakly, so a button that outlives it does nothing.
    button.button->onClick.AddPersistentListener([self = WeakRef(&tool), action = std::move(action)] {
        if (self) action(*self);
    });
    return button;
}

}  // namespace

void DevTool::OnCreated() {
    if (auto bi = Analytics()) remoteCOnfig = bi->GetRemoteConfigsContent();
    Refresh();
}

void DevTool::OpenPanel() {
    showDevTool = true;
    Refresh();
}

void DevTool::ClosePanel() {
    showDevTool = false;
    Refresh();
}

void DevTool::ReadAbGroup() {
    // Without an analytics service both texts keep their last values.
    if (auto bi = Analytics()) {
        remoteCOnfig = bi->GetRemoteConfigsContent();
        mmrAbTest = bi->GetRemoteConfigsValue("MMRTest1");
    }
    Refresh();
}

void DevTool::ShowInfo() {
    // The typed size takes effect here, not while typing. With the panel still open the label
    // stays hidden until ClosePanel clears showDevTool.
    if (auto* field = sizeField.Get()) infoTextSize = field->GetText();
    showInfoLabel = true;
    Refresh();
}

void DevTool::HideInfo() {
    showInfoLabel = false;
    Refresh();
}

void DevTool::ApplyServerAddress() {
    if (auto* field = ipField.Get()) ipText = field->GetText();
    // The login takes its server from the online-services configuration again, so the typed
    // address is not kept across the reset; the log says which one was asked for.
    GlobalLogger::LogWarning("DevTool: services reset; the typed server address \"" + ipText +
                             "\" is not carried into the next login");
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->ResetServicesAndReloadGame();
}

// The whole text must parse: "25" gives 25, while "25px" stops before the end, "0" and "-3" fail
// the range test, and an empty or overflowing text reports an error; all of these give
// kDefaultInfoSize.
int DevTool::InfoFontSize() const {
    int size = 0;
    const auto* end = infoTextSize.data() + infoTextSize.size();
    auto [at, error] = std::from_chars(infoTextSize.data(), end, size);
    return error == std::errc() && at == end && size > 0 ? size : kDefaultInfoSize;
}

std::string DevTool::InfoText() const {
    return "\n path:" + DataFolder::Path().string() + "\n analytics config:" + remoteCOnfig + "\n MMR AB Test:" + mmrAbTest;
}

// Derives all visibility from the two flags: the open button and the panel are opposites, and so
// are the hide button and the show row.
void DevTool::Refresh() {
    if (auto* o = openButton.Get()) o->SetActive(!showDevTool);
    if (auto* o = panel.Get()) o->SetActive(showDevTool);
    if (auto* o = hideInfoButton.Get()) o->SetActive(showInfoLabel);
    if (auto* o = showInfoRow.Get()) o->SetActive(!showInfoLabel);
    if (auto* label = infoLabel.Get()) {
        // The label shows only while the panel is closed.
        label->GetGameObject().SetActive(showInfoLabel && !showDevTool);
        label->fontSize = static_cast<float>(InfoFontSize());
        label->text = InfoText();
    }
}

DevTool& DevTool::Build(GameObject& root) {
    Ui ui = Ui::Root(root);
    auto& canvas = ui.Add<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingLayerName = "Overlay";
    // Added before the buttons because each DevButton needs the tool to point at; its widget
    // references are still empty here.
    auto& tool = ui.Add<DevTool>();

    auto& open = DevButton(ui, "DevToolButton", "DevTool", kWidth / 5, kHeight / 25, [](DevTool& t) { t.OpenPanel(); }, tool);
    Ui(open.GetGameObject()).Anchor(Ui::kTopLeft).Pivot({0, 1});
    tool.openButton = WeakRef(&open.GetGameObject());
    // Starts right under the open button: 1920 / 25 = 76.8 is both that button's height and this
    // offset.
    Ui info = ui.Child("InfoLabel").Anchor(Ui::kTopLeft).Pivot({0, 1}).Size(kWidth, kHeight / 3).Offset(0, -kHeight / 25);
    auto& label = info.Label("", "Body", TextAnchor::UpperLeft);
    label.color = Ui::Theme().Colour("danger");
    tool.infoLabel = WeakRef(&label);

    // 1920 / 15 = 128, so the panel's four rows (close, AB group, address, info) take 512.
    const float row = kHeight / 15;
    Ui panel = ui.Child("Panel").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kWidth, row * 4).Column(0);
    panel.Fill("navyDeep");
    tool.panel = WeakRef(&panel.Object());
    DevButton(panel, "Close", "Close", kWidth, row, [](DevTool& t) { t.ClosePanel(); }, tool);
    DevButton(panel, "AbGroup", "AB group", kWidth / 4, row, [](DevTool& t) { t.ReadAbGroup(); }, tool);
    Ui ipRow = panel.Child("IpRow").Size(kWidth, row).Row(0, {}, TextAnchor::MiddleCenter);
    tool.ipField = TextField::Build(ipRow, "IpField", "127.0.0.1", {kWidth / 2, row}).input;
    DevButton(ipRow, "Ip", "ip", kWidth / 2, row, [](DevTool& t) { t.ApplyServerAddress(); }, tool);
    // This row has no layout: the hide button and the stretched show row share its space, and
    // Refresh shows one of them at a time.
    Ui infoRow = panel.Child("InfoRow").Size(kWidth, row);
    auto& hide = DevButton(infoRow, "HideInfo", "HideInfo", kWidth / 2, row, [](DevTool& t) { t.HideInfo(); }, tool);
    tool.hideInfoButton = WeakRef(&hide.GetGameObject());
    Ui showRow = infoRow.Child("ShowInfoRow").Stretch().Row(0, {}, TextAnchor::MiddleCenter);
    auto& size = TextField::Build(showRow, "InfoSize", "25", {kWidth / 4, row});
    // Starts the field with the tool's own size text, so ShowInfo without typing keeps "25".
    if (auto* field = size.input.Get()) field->SetTextWithoutNotify(tool.infoTextSize);
    tool.sizeField = size.input;
    DevButton(showRow, "ShowInfo", "ShowInfo", kWidth / 4, row, [](DevTool& t) { t.ShowInfo(); }, tool);
    tool.showInfoRow = WeakRef(&showRow.Object());
    // The references are set by now, so this applies the closed starting state to the widgets.
    tool.Refresh();
    return tool;
}
