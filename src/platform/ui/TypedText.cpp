/*
 * Walks UTF-8 text one code point at a time, with a single decoder behind every operation, so
 * cleaning, trimming, counting and cutting agree on where a character ends. A malformed byte is a
 * step of one: cleaning drops it, while the others count or keep it as a character that is not
 * white space.
 */
#include "platform/ui/TypedText.h"

#include <optional>

namespace bl {

namespace {

// One decoded character: its code point and its length in bytes; none for a malformed one,
// which then counts as one byte.
struct Decoded {
    std::optional<char32_t> point;
    size_t length = 1;
};

Decoded decode(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    // The smallest point each length may encode; C0 80 decodes to 0, below 0x80, and is refused.
    char32_t point = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        // A stray continuation byte or an impossible lead; the default length of 1 keeps the
        // callers' loops moving.
        return {};
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (at + length > text.size()) return {};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and points past Unicode are not UTF-8.
    if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return {};
    return {point, length};
}

// Tab and line breaks fall in this range too, so cleaning removes them rather than turning them
// into spaces.
bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool reordering(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

std::string TypedText::cleaned(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Decoded d = decode(text, at);
        if (d.point && !control(*d.point) && !reordering(*d.point))
            out.append(text.substr(at, d.length));
        at += d.length;
    }
    return out;
}

std::string TypedText::trimmedStart(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const Decoded d = decode(text, at);
        if (!d.point || !space(*d.point)) break;
        at += d.length;
    }
    return std::string(text.substr(at));
}

std::string TypedText::trimmed(std::string_view text) {
    const std::string start = trimmedStart(text);
    size_t end = 0;
    for (size_t at = 0; at < start.size();) {
        const Decoded d = decode(start, at);
        at += d.length;
        // The end moves only past characters that are kept, so inner spaces survive: "a b " ends
        // at 3.
        if (!d.point || !space(*d.point)) end = at;
    }
    return start.substr(0, end);
}

size_t TypedText::characters(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count)
        at += decode(text, at).length;
    return count;
}

std::string TypedText::firstCharacters(std::string_view text, size_t count) {
    size_t at = 0;
    // Stops on a character boundary, so a multi-byte character is never split; a shorter text
    // comes back whole.
    for (size_t n = 0; n < count && at < text.size(); ++n)
        at += decode(text, at).length;
    return std::string(text.substr(0, at));
}

}  // namespace bl
