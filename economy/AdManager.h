#pragma once
// The rewarded-video ads on their weighted networks. For now an empty service registered where
// the start-up registers it; the networks come with the economy work.
#include "framework/IService.h"

class AdManager : public IService {};
