#pragma once
// Labels that must stay on one line (titles, button labels) shrink to fit their box: from
// `largest` down in steps of two pixels to `smallest`, measured unwrapped.
class Text;

void FitTextToWidth(Text& text, float largest, float smallest);
