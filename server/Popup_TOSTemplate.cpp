/*
 * Builds the widget trees of the terms dialog and of the full-text dialog it opens. The terms
 * dialog gets both of its texts, one per mode, and Popup_TOS::Setup later activates the one that
 * fits. The full-text dialog is fixed content with a single button, so it stores no widget
 * references and has no debug check here.
 */
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "server/Popup_MoreTOS.h"
#include "server/Popup_TOS.h"

namespace {

// The width is fixed at 800 and the text wraps, but the height is the caller's and does not follow
// the text; a longer text needs a larger number at the call.
Text& Paragraph(Ui parent, std::string name, float height, std::string text, std::string_view style = "Body") {
    auto& label = parent.Child(std::move(name)).Size(800, height).Label(std::move(text), style, TextAnchor::MiddleCenter);
    label.wrap = true;
    return label;
}

}  // namespace

void Popup_TOS::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_TOS>();
    auto& card = detail::BuildDialogRoot(root, dialog, {940, 1120}, false);
    dialog.SetTitle("قوانین و حریم خصوصی");

    Ui content = card.Content().Column("m", {}, TextAnchor::UpperCenter);
    content.Child("Icon").Size(170, 170).Picture("UI/Logo");
    // Both mode blocks are 800 by 330, so either asks for the same room. The heading and text here
    // take 90 + 230 = 320 of it, as does the single paragraph of the other block.
    Ui gate = content.Child("NotOptional").Size(800, 330).Column("s", {}, TextAnchor::UpperCenter);
    Paragraph(gate, "Welcome", 90, "به پمتار خوش آمدید!", "Heading");
    Paragraph(gate, "Text", 230,
              "برای بازی آنلاین، قوانین بازی و سیاست حریم خصوصی را بخوانید و بپذیرید. با زدن «می‌پذیرم» "
              "با این قوانین موافقت می‌کنید.");
    dialog.notOptionalGO = WeakRef(&gate.Object());
    Ui reread = content.Child("Optional").Size(800, 330).Column("s", {}, TextAnchor::UpperCenter);
    Paragraph(reread, "Text", 320,
              "شما این قوانین را پیش‌تر پذیرفته‌اید. هر زمان بخواهید می‌توانید متن کامل آن‌ها را دوباره بخوانید.");
    dialog.optionalGO = WeakRef(&reread.Object());

    // Gets no click handler here; Setup attaches the one that opens the full text.
    auto& more = GameButton::Build(content, "ViewMoreButton", ButtonKind::Secondary, "متن کامل قوانین", {520, 130});
    dialog._viewMoreButton = more.button;

    // Built with the accepting label; Setup sets the label again for the mode in use.
    auto& ok = GameButton::Build(card.Buttons(), "OkButton", ButtonKind::Success, "می‌پذیرم");
    // Wired for both modes, which is why OnTemplateOk tests the mode before it closes.
    ok.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->OnTemplateOk();
    });
    dialog._okBtn = ok.button;
}

void Popup_TOS::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"_viewMoreButton", _viewMoreButton.Get() != nullptr},
                                     {"_okBtn", _okBtn.Get() != nullptr},
                                     {"optionalGO", optionalGO.Get() != nullptr},
                                     {"notOptionalGO", notOptionalGO.Get() != nullptr}});
#endif
}

// The five paragraphs take 200 + 230 + 160 + 200 + 160 = 950 units before spacing, on a card 1500
// high that also holds the title and the button. Check that sum when adding a section.
void Popup_MoreTOS::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_MoreTOS>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1500});
    dialog.SetTitle("قوانین بازی");
    Ui content = card.Content().Column("s", {}, TextAnchor::UpperCenter);
    Paragraph(content, "Accounts", 200,
              "۱. حساب کاربری: هر بازیکن با دستگاه خود یا ایمیلی که به حساب متصل کرده وارد بازی می‌شود و "
              "مسئول نگهداری از حساب خود است.", "Caption");
    Paragraph(content, "Conduct", 230,
              "۲. رفتار در بازی: توهین، تقلب، استفاده از نرم‌افزارهای غیرمجاز و نام‌ها یا پیام‌های نامناسب ممنوع است. "
              "حساب متخلف ممکن است هشدار بگیرد یا برای مدتی مسدود شود.", "Caption");
    Paragraph(content, "Purchases", 160,
              "۳. خرید: سکه‌ها، الماس‌ها و آیتم‌های بازی ارزش پولی خارج از بازی ندارند و پس از خرید قابل بازگشت نیستند.",
              "Caption");
    Paragraph(content, "Privacy", 200,
              "۴. حریم خصوصی: ما فقط داده‌هایی را نگه می‌داریم که برای اجرای بازی، پشتیبانی و بهبود آن لازم است و آن‌ها را "
              "به کسی نمی‌فروشیم.", "Caption");
    Paragraph(content, "Changes", 160,
              "۵. تغییرات: این قوانین ممکن است به‌روز شوند؛ ادامه‌ی بازی به معنای پذیرش نسخه‌ی تازه است.", "Caption");
    auto& ok = GameButton::Build(card.Buttons(), "OkButton", ButtonKind::Primary, "متوجه شدم");
    // Calls Close directly since there is no mode to test; repeated presses stop at the flag in
    // Close.
    ok.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->Close();
    });
}
