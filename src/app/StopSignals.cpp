/*
 * Keeps the latest SIGINT or SIGTERM in a flag, as little else is allowed inside a handler.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void OnStopSignal(int signal) {
    caught = signal;
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal() {
    return caught;
}
