/*
 * Combines the build type, a request flag and an optional forced value into one answer.
 */
#include "flow/TesterTools.h"

#include <optional>

namespace {
bool requested = false;
std::optional<bool> forced;
} // namespace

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

void TesterTools::Force(bool enabled) {
    forced = enabled;
}

bool TesterTools::Enabled() {
    // A forced false wins even in a development build.
    return forced.value_or(Offered(DevelopmentBuild(), requested));
}
