/*
 * Keeps one process-wide list, created on first use, and copies out entries by prefix.
 */
#include "support/Trace.h"

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

std::vector<std::string> TraceOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& t : Trace())
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}
