#pragma once
// The purchase manager: runs purchases one at a time through store billing or web payment. For
// now an empty service registered where the start-up registers it; the store selection, the
// purchase queue and the verification come with the economy work.
#include "framework/IService.h"

class IAPManager : public IService {};
