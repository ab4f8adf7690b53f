/*
 * Holds the one shared wiring, built on first use with empty functions.
 */
#include "framework/core/ClientWiring.h"

ClientWiring& ClientWiring::Shared() {
    static ClientWiring wiring;
    return wiring;
}
