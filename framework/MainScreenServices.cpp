/*
 * Makes the one shared set of calls on first use.
 */
#include "framework/MainScreenServices.h"

MainScreenServices& MainScreenServices::Shared() {
    static MainScreenServices services;
    return services;
}
