#pragma once
// The quick-chat picker of the online match.
#include "match/MatchItemPicker.h"
