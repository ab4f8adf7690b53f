#pragma once
// A page's leave tween that the main screen's back button runs whichever page is showing. The
// pages of later sections (the arena section, the group, inventory and shop pages) implement it
// beside their component, so the main screen finds them without knowing their classes.
class PageLeaveAnimation {
public:
    virtual ~PageLeaveAnimation() = default;
    virtual void GoAnimation() = 0;
};
