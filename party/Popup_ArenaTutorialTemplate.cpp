// The arena tutorial's layout: a page per arena and one on fees and rewards, each with the
// arena's picture, a title and a few lines, swiped from right to left; the page dots under
// them and the previous and next buttons at the foot.
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "party/HorizontalPageScroller.h"
#include "party/Popup_ArenaTutorial.h"

namespace {

// The pointers refer to string literals, which live as long as the program, so a page owns
// nothing.
struct Page {
    const char* picture;
    const char* title;
    const char* body;
};

// Shared by the pages, the view that shows them and the scroller's step. The three must agree, or
// a turned page would stop off centre.
constexpr float kPageWidth = 860;
constexpr float kPageHeight = 880;

// The order here is the order of the pages. The page count and the dots are derived from this
// table, so a new entry needs no other change.
const Page kPages[] = {
    {"ArenaType_TeamFour", "بازی تیمی",
     "با یک دوست هم‌تیمی شو و در برابر دو نفر دیگر بازی کن. خانه‌هایی که تو و هم‌تیمی‌ات می‌بندید با هم "
     "جمع می‌شود و تیمی که خانه‌های بیشتری ببندد برنده است."},
    {"ArenaType_NormalTwo", "دو نفره",
     "یک به یک در برابر حریفی از سراسر کشور. هر بار که خانه‌ای را ببندی، یک حرکت دیگر هم داری."},
    {"ArenaType_NormalFour", "چهار نفره",
     "چهار بازیکن، هر کس برای خودش. نفر اول و نفر دوم هر دو جایزه می‌گیرند."},
    {"Coin_04", "هزینه و جایزه",
     "ورود به هر میدان هزینه‌ای دارد که روی کارتش نوشته شده است. برنده‌ها سکه یا الماس و امتیاز تجربه "
     "می‌گیرند و سطحشان بالا می‌رود."},
};

// Places pages leftwards for right-to-left reading: page 0 sits at 0, page 1 at -860 and page 3 at
// -2580.
void BuildPage(Ui row, int index, const Page& page) {
    Ui ui = row.Child("Page" + std::to_string(index)).Anchor(Ui::kCenter).Size(kPageWidth, kPageHeight).Offset(
        -kPageWidth * static_cast<float>(index), 0);
    // The offsets count down from the page's top: parts 380, 100 and 330 high, begun at 20, 420
    // and 530, end at 860 and so fit the page's 880.
    ui.Child("Picture").Anchor(Ui::kTop).Size(380, 380).Offset(0, -20).Picture(page.picture);
    ui.Child("Title").Anchor(Ui::kTop).Size(800, 100).Offset(0, -420).Label(page.title, "Title", TextAnchor::MiddleCenter);
    ui.Child("Body").Anchor(Ui::kTop).Size(780, 330).Offset(0, -530).Label(page.body, "Body", TextAnchor::UpperCenter).wrap =
        true;
}

}  // namespace

// Builds the objects and fills the dialog's editor-set fields, which OnCreated checks in debug
// builds and Setup relies on.
void Popup_ArenaTutorial::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_ArenaTutorial>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1360});
    dialog.SetTitle("آشنایی با میدان‌ها");
    Ui content = card.Content();

    Ui view = content.Child("Pages").Anchor(Ui::kTop).Size(kPageWidth, kPageHeight).Offset(0, -10);
    // Clips the neighbouring pages, which lie beside the view in the same row.
    view.Add<RectMask2D>();
    view.Fill("navyDeep", "medium").color.a = 0;  // takes the swipes between the pictures
    auto& scroller = view.Add<HorizontalPageScroller>();
    // As large as a single page although the pages reach past it; their offsets are measured from
    // its centre, and the scroller gets it as its content.
    Ui row = view.Child("Row").Anchor(Ui::kCenter).Size(kPageWidth, kPageHeight);
    int index = 0;
    for (const auto& page : kPages) BuildPage(row, index++, page);
    scroller.content = WeakRef(&row.Rect());
    // The same step that BuildPage used for the offsets.
    scroller.pageWidth = kPageWidth;
    // After the loop index equals the number of pages built, four with this table, and it sets the
    // number of dots below too.
    scroller.pageCount = index;
    dialog.scroll = WeakRef(&scroller);

    Ui dots = content.Child("PageDots").Anchor(Ui::kBottom).Size(400, 40).Offset(0, 20).Row(24, {}, TextAnchor::MiddleCenter);
    for (int i = 0; i < index; ++i) {
        Ui dot = dots.Child("Dot" + std::to_string(i)).Size(30, 30);
        dot.Fill("navyStroke", "pill");
        // Lies over the plain dot. This overlay alone goes into pageDots, so ShowPage switches the
        // highlight and the dot beneath stays visible.
        Ui lit = dot.Child("Lit").Stretch();
        lit.Fill("primary", "pill");
        // Pushed in page order, because ShowPage compares the position in this list with the page
        // index.
        dialog.pageDots.push_back(WeakRef(&lit.Object()));
    }

    // The buttons hold the dialog weakly, so a press after it is gone does nothing.
    auto self = WeakRef(&dialog);
    // A starting label; ShowPage replaces it according to the page.
    auto& next = GameButton::Build(card.Buttons(), "NextButton", ButtonKind::Primary, "بعدی", {380, 150});
    next.button->onClick.AddPersistentListener([self] { if (self) self->OnNextButton(); });
    dialog.nextButton = WeakRef(&next);
    auto& previous = GameButton::Build(card.Buttons(), "PreviousButton", ButtonKind::Secondary, "قبلی", {380, 150});
    previous.button->onClick.AddPersistentListener([self] { if (self) self->OnPreviousButton(); });
    dialog.previousButton = WeakRef(&previous);
}
