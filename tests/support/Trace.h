// A shared list of what test behaviours did, in order.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& Trace();
// The trace entries that start with `prefix`.
std::vector<std::string> TraceOf(const std::string& prefix);
