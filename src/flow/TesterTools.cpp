/*
 * Combines the build type, fixed at compile time by VOLLEY_DEV_BUILD, with a run-time request flag
 * that starts as false.
 */
#include "flow/TesterTools.h"

namespace {
bool requested = false;
}

bool TesterTools::DevelopmentBuild() {
#ifdef VOLLEY_DEV_BUILD
    return true;
#else
    return false;
#endif
}

void TesterTools::SetRequested(bool value) {
    requested = value;
}

bool TesterTools::Requested() {
    return requested;
}

bool TesterTools::Enabled() {
    return Offered(DevelopmentBuild(), requested);
}
