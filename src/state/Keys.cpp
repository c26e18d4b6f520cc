/*
 * Appends the decimal number directly, with no separator or padding.
 */
#include "state/Keys.h"

namespace busline {

std::string Keys::numbered(std::string_view fixedPart, int number) {
    return std::string(fixedPart) + std::to_string(number);
}

}  // namespace busline
