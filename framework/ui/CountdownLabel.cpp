/*
 * Turns an end time on the loop's unscaled clock into label text at every update, until the end is
 * reached and the event is raised. A new label counts as finished, so it stays quiet until
 * SetEndTime or SetRemaining starts it.
 */
#include "framework/ui/CountdownLabel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "framework/ui/KitFormat.h"

namespace {

double Now() {
    auto* loop = MainLoop::Current();
    return loop ? loop->UnscaledTime() : 0;
}

}  // namespace

CountdownLabel& CountdownLabel::Build(Ui parent, std::string name, std::string_view style, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& countdown = ui.Add<CountdownLabel>();
    countdown.text = WeakRef(&ui.Label("", style, TextAnchor::MiddleCenter));
    countdown.text->persianDigits = true;
    countdown.text->rightToLeft = false;  // "04:59" reads left to right
    countdown.text->wrap = false;
    countdown.Show();
    return countdown;
}

void CountdownLabel::SetEndTime(double realTime) {
    endTime = realTime;
    finished = false;
    Show();
}

void CountdownLabel::SetRemaining(double seconds) { SetEndTime(Now() + seconds); }

double CountdownLabel::Remaining() const { return std::max(0.0, endTime - Now()); }

void CountdownLabel::Show() {
    if (auto* t = text.Get()) t->text = KitFormat::Countdown(Remaining());
}

void CountdownLabel::OnUpdate() {
    if (finished) return;
    Show();
    if (Remaining() > 0) return;
    // Set before the event, so a listener may start a new countdown; set afterwards, it would stop
    // that one at once.
    finished = true;
    onFinished.Invoke();
}
