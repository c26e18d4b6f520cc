/*
 * Gathers the characters used in the string values of the JSON files under the content directory
 * and checks that the painter's font has a glyph for each one from U+0020 up. walk descends the
 * parsed JSON and hands strings to collect, which splits UTF-8 into code points. Object keys are
 * not visited, only their values.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/desktop/UiPainter.h"

namespace busline {
namespace {

// Every character of a UTF-8 string, with the first place it was seen.
void collect(const std::string& text, const std::string& where,
             std::map<char32_t, std::string>& out) {
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow. The ellipsis is E2 80 A6: E2 means two more,
        // its low four bits give 2, and two shifts by six bits make 0x2026.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
            code =
                code << 6 | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.emplace(code, where + ": \"" + text + "\"");
        i += static_cast<size_t>(extra) + 1;
    }
}

void walk(const nlohmann::json& j, const std::string& where, std::map<char32_t, std::string>& out) {
    if (j.is_string()) collect(j.get<std::string>(), where, out);
    if (j.is_structured()) {
        for (const auto& item : j)
            walk(item, where, out);
    }
}

// Whatever the scenes and templates write on screen, the font the painter builds has a glyph
// for: no "?" boxes in "Starting…".
TEST(FontCoverageTest, TheFontHasEveryCharacterTheContentWrites) {
    ImGui::CreateContext();
    {
        // The inner block destroys the painter before the ImGui context goes.
        UiPainter painter;
        ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
        std::map<char32_t, std::string> used;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(BUSLINE_CONTENT_DIR)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            walk(nlohmann::json::parse(in), entry.path().filename().string(), used);
        }
        // Keeps the loop below from passing on nothing, as it would if no content were found.
        ASSERT_TRUE(used.count(U'…')) << "the content writes an ellipsis somewhere";
        for (const auto& [code, where] : used) {
            if (code < 0x20) continue;
            EXPECT_NE(painter.font()->FindGlyphNoFallback(static_cast<ImWchar>(code)), nullptr)
                << "U+" << std::hex << static_cast<unsigned>(code) << " in " << where;
        }
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace busline
