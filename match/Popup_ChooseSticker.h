#pragma once
// The sticker picker of the online match.
#include "match/MatchItemPicker.h"
