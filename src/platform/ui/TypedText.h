#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bl {

// Rules for text the player types (UTF-8): what a field keeps, and how long it is in
// characters rather than bytes.
class TypedText {
public:
    // Without control characters (C0, DEL, C1), without the bidirectional embedding, override
    // and isolate characters that would reorder what follows them, and without bytes that are
    // not UTF-8.
    static std::string cleaned(std::string_view text);
    // Without white space at either end (or at the start only), counting the no-break,
    // ideographic and other Unicode spaces as white space.
    static std::string trimmed(std::string_view text);
    static std::string trimmedStart(std::string_view text);
    // Characters (code points), not bytes.
    static size_t characters(std::string_view text);
    // The first `count` characters.
    static std::string firstCharacters(std::string_view text, size_t count);
};

}  // namespace bl
