#include "home/AnimationGroupPage.h"

void AnimationGroupPage::FirstScaleObjects() {}
void AnimationGroupPage::AnimationLevelBelowSection() {}
void AnimationGroupPage::AnimationGroupSection() {}
void AnimationGroupPage::GoAnimation() {}
