/*
 * Walks object trees depth first, a parent before its children, and gathers one line of text per
 * finding. Both forms of FindDebugLook feed the recursive Inspect, which passes over a hidden or
 * dying object with everything below it. Text is measured with the current TextMeasurer, so
 * overflow findings depend on the fonts behind it.
 */
#include "tests/support/DebugLook.h"

#include <algorithm>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/TextMeasurer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Rounding of the measurer and the layout, in canvas pixels.
constexpr float kOverflowSlack = 1.5f;
// How tall the letters of a line stand, as a share of the font size: the line box of the
// Persian fonts is much taller, and its leading may hang out of a label's box unseen.
constexpr float kInkHeight = 1.3f;

// Climbs from the object to its root, putting each parent in front: a Title in a Dialog on a
// Canvas gives "Canvas/Dialog/Title".
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* parent = object.Parent(); parent; parent = parent->Parent()) path = parent->Name() + "/" + path;
    return path;
}

bool Shown(const Component& component) { return component.IsActiveAndEnabled(); }

// `face` is the button's own background, which tells a player nothing, so it does not count as a
// picture. It is passed down unchanged because the target graphic may sit on a child. With a null
// face, a shown image with a sprite is enough.
bool HasLabelOrPicture(const GameObject& object, const Graphic* face) {
    if (!object.ActiveInHierarchy()) return false;
    if (auto* text = object.GetComponent<Text>(); text && Shown(*text) && !text->text.empty()) return true;
    if (auto* image = object.GetComponent<Image>(); image && image != face && Shown(*image) && image->sprite) return true;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = object.GetChild(i); child && HasLabelOrPicture(*child, face)) return true;
    }
    return false;
}

void Inspect(const GameObject& object, std::vector<std::string>& findings) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    // A fully transparent image shows nothing and is passed over, and a tint in a single channel
    // is enough to count as coloured.
    if (auto* image = object.GetComponent<Image>(); image && Shown(*image)) {
        const Color c = image->color;
        // A rounded fill was shaped on purpose; the default is a square.
        if (!image->sprite && image->cornerRadius <= 0 && c.r == 1 && c.g == 1 && c.b == 1 && c.a > 0) {
            findings.push_back(PathOf(object) + ": an image with no sprite in the default white");
        }
    }
    if (auto* text = object.GetComponent<Text>(); text && Shown(*text) && !text->text.empty() && text->color.a > 0) {
        const auto box = text->Rect().GetRect();
        auto& measurer = TextMeasurer::Current();
        const TextStyle style = text->Style();
        // Wrapped text is measured at the box's width, so a long label there tends to come out too
        // tall, while an unwrapped one comes out too wide.
        const TextMetrics metrics = measurer.Measure(text->text, style, text->wrap ? box.width : 0);
        // The spare height of one line is forgiven, however many lines there are. At font size 40
        // the ink is 52, so a line height of 70 leaves 18. In a box 60 high, one line counts as 70
        // - 18 = 52 and fits, while two count as 140 - 18 = 122 and are reported. The floor of 0
        // keeps a tight font from adding height.
        const float leading = std::max(0.0f, measurer.LineHeight(style) - style.fontSize * kInkHeight);
        if (metrics.width > box.width + kOverflowSlack || metrics.height - leading > box.height + kOverflowSlack) {
            std::ostringstream out;
            out << PathOf(object) << ": the text \"" << text->text << "\" (" << metrics.width << " x " << metrics.height
                << ") overflows its box (" << box.width << " x " << box.height << ")";
            findings.push_back(out.str());
        }
    }
    if (auto* button = object.GetComponent<Button>(); button && Shown(*button)) {
        if (!HasLabelOrPicture(object, button->targetGraphic.Get())) {
            findings.push_back(PathOf(object) + ": a button with no label or picture");
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = object.GetChild(i)) Inspect(*child, findings);
    }
}

}  // namespace

// A root that is not active in the hierarchy gives an empty list, so the screen has to be shown
// before it is checked.
std::vector<std::string> FindDebugLook(const GameObject& root) {
    std::vector<std::string> findings;
    Inspect(root, findings);
    return findings;
}

std::vector<std::string> FindDebugLook(const Scene& scene) {
    std::vector<std::string> findings;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (auto* root = scene.GetRoot(i)) Inspect(*root, findings);
    }
    return findings;
}
