#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace busline {

// Compares a value read from the game with the one a script expects. Numbers match when they
// differ by at most the tolerance, lists and records match entry by entry, everything else
// must be equal. Empty when they match; otherwise where and how they differ, as in
// "[2].wait is 0.5, expected 0.7".
std::string jsonMismatch(const bl::Json& actual, const bl::Json& expected, double tolerance);

// The JSON text of a value for a message, never failing on bad UTF-8.
std::string jsonText(const bl::Json& value);

}  // namespace busline
