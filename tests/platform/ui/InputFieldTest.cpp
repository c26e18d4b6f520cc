/*
 * Runs typed text through InputField and TypedText and compares what is left. The first test is a
 * table: for each row a new field gets its limit, then the text through SetText, and the stored
 * text must match the row. The second calls the trimming and counting functions directly, without
 * a field.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/InputField.h"
#include "platform/ui/TypedText.h"

namespace bl {
namespace {

// What a field keeps of what is typed: its limit counts characters, not bytes; control and
// reordering characters are dropped; white space before the text is trimmed first.
TEST(InputField, KeepsCharactersToTheLimitWithoutControlsOrLeadingSpace) {
    struct Case {
        const char* name;
        int limit;
        std::string typed;
        // White space at the cut stays: at a limit of 4, "Zoë Åsa" keeps Z, o, ë and the space
        // after them, four characters but five bytes.
        std::string kept;
    } cases[] = {
        {"seven emoji of 7", 7,
         "\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C",
         "\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C\U0001F68C"},
        {"accents count once", 4, "Zoë Åsa", "Zoë "},
        {"cut at the limit", 3, "27 years", "27 "},
        {"spaces before the age", 3, "  27", "27"},
        {"no-break and ideographic spaces", 3, "\u00A0\u300027", "27"},
        {"control characters", 24,
         "A\tn\x01"
         "a\x7F",
         "Ana"},
        {"C1 controls", 24, "A\u0085na", "Ana"},
        {"bidirectional overrides", 24, "\u202EAna\u202C \u2066Lee\u2069", "Ana Lee"},
        {"bytes that are not UTF-8", 24, "A\xFFna\xC3", "Ana"},
        {"no limit", 0, std::string(100, 'x'), std::string(100, 'x')},
        {"spaces inside stay", 24, "Ana Lee", "Ana Lee"},
    };
    for (const Case& c : cases) {
        InputField field;
        field.characterLimit = c.limit;
        field.SetText(c.typed);
        EXPECT_EQ(field.text, c.kept) << c.name;
    }
}

TEST(TypedText, TrimsUnicodeWhiteSpaceAtBothEnds) {
    EXPECT_EQ(TypedText::trimmed("\u3000 Ana Lee\u00A0\t"), "Ana Lee");
    EXPECT_EQ(TypedText::trimmed("\u2003\u202F"), "");
    // Eight bytes in UTF-8: Z and o take one each, ë two and the emoji four.
    EXPECT_EQ(TypedText::characters("Zoë\U0001F68C"), 4u);
}

}  // namespace
}  // namespace bl
