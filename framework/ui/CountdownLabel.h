#pragma once
// A label that counts down to an end time in real time (a paused game keeps counting), in
// Persian digits, and raises onFinished once when it reaches zero.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/Ui.h"

class CountdownLabel : public Component {
public:
    WeakRef<Text> text;  // editor-set
    UiEvent<> onFinished;

    static CountdownLabel& Build(Ui parent, std::string name, std::string_view style = "Amount",
                                 Vector2 size = {280, 70});

    // The end as the loop's real time (MainLoop::UnscaledTime).
    void SetEndTime(double realTime);
    void SetRemaining(double seconds);
    [[nodiscard]] double Remaining() const;
    [[nodiscard]] bool Finished() const { return finished; }

protected:
    void OnUpdate() override;

private:
    void Show();
    double endTime = 0;
    bool finished = true;
};
