/*
 * Keeps one shared factory object, built on the first call.
 */
#include "match/MatchPlayerBar.h"

MatchPlayerBarFactory& InstalledMatchPlayerBar() {
    static MatchPlayerBarFactory factory;
    return factory;
}
