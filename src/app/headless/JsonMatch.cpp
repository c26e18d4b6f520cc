/*
 * Walks two JSON values side by side and describes the first place where they part, or returns an
 * empty string when they match. The path to the current spot is built up on the way down, so a
 * message can name an entry deep inside a list or record. The same one-line text form serves these
 * messages and the console's output.
 */
#include "app/headless/JsonMatch.h"

#include <cmath>

namespace busline {

namespace {

std::string differ(const std::string& where, const bl::Json& actual, const bl::Json& expected,
                   const std::string& how = {}) {
    std::string out = where.empty() ? std::string("the value") : where;
    return out + " is " + jsonText(actual) + ", expected " + jsonText(expected) + how;
}

std::string mismatchAt(const bl::Json& actual, const bl::Json& expected, double tolerance,
                       const std::string& where) {
    // Numbers are compared by value whatever their JSON kind, so 3 and 3.0 match. With a tolerance
    // of 0.0001, 0.5 against 0.7 fails because they differ by 0.2.
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>();
        double e = expected.get<double>();
        if (std::fabs(a - e) <= tolerance) return {};
        return differ(where, actual, expected, " (tolerance " + jsonText(tolerance) + ")");
    }
    if (actual.is_array() && expected.is_array()) {
        // Equal lengths are settled first, which keeps both indexes in range in the loop below.
        if (actual.size() != expected.size()) {
            return differ(where, actual, expected,
                          " (" + std::to_string(actual.size()) + " entries, expected " +
                              std::to_string(expected.size()) + ")");
        }
        for (size_t i = 0; i < actual.size(); ++i) {
            std::string err = mismatchAt(actual[i], expected[i], tolerance,
                                         where + "[" + std::to_string(i) + "]");
            if (!err.empty()) return err;
        }
        return {};
    }
    if (actual.is_object() && expected.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            std::string at = where.empty() ? it.key() : where + "." + it.key();
            // The key must be known to exist before the lookup below, because indexing a const
            // record needs it to be there.
            if (!actual.contains(it.key())) return at + " is missing";
            std::string err = mismatchAt(actual[it.key()], it.value(), tolerance, at);
            if (!err.empty()) return err;
        }
        // The first pass sees only expected keys; this one catches extras, so a record matches
        // only with the same set of keys.
        for (auto it = actual.begin(); it != actual.end(); ++it) {
            if (!expected.contains(it.key())) {
                return (where.empty() ? it.key() : where + "." + it.key()) + " is not expected";
            }
        }
        return {};
    }
    // Values of different kinds also end here, so the number 1 and the text "1" differ.
    return actual == expected ? std::string() : differ(where, actual, expected);
}

}  // namespace

std::string jsonMismatch(const bl::Json& actual, const bl::Json& expected, double tolerance) {
    return mismatchAt(actual, expected, tolerance, "");
}

std::string jsonText(const bl::Json& value) {
    return value.dump(-1, ' ', false, bl::Json::error_handler_t::replace);
}

}  // namespace busline
