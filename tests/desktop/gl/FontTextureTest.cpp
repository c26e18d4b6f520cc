#include <gtest/gtest.h>

#include <stdlib.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <vector>

#include "app/desktop/FontTexture.h"
#include "app/desktop/GlWindow.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/UiPainter.h"

namespace busline {
namespace {

constexpr int kWidth = 480, kHeight = 200;

// Lines of the game's font at sizes from well under the atlas's to above it, so the texture is
// sampled between its texels and magnified, in two colours, and read back.
std::vector<unsigned char> drawnText(const UiPainter& painter) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWidth, kHeight);
    io.DeltaTime = 1.0f / 60;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    float y = 2;
    for (float size : {11.0f, 17.5f, 31.0f, 60.0f}) {
        list->AddText(painter.font(), size, ImVec2(3.3f, y),
                      size < 20 ? IM_COL32(255, 255, 255, 255) : IM_COL32(240, 170, 60, 200),
                      "Busline 0123 ÄÖ €");
        y += size;
    }
    ImGui::Render();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.15f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return Screenshot::read(kWidth, kHeight);
}

// The atlas kept as one byte a pixel draws the UI's text exactly as the backend's own
// four-byte texture did, and goes on doing so once the atlas's own pixels and the font file
// it was baked from are gone.
TEST(FontTextureTest, TextFromTheOneByteAtlasIsDrawnAsFromTheBackendsOwn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlWindow window;
    if (std::string err = window.open(kWidth, kHeight, false); !err.empty()) GTEST_SKIP() << err;
    UiPainter painter;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    const std::vector<unsigned char> before = drawnText(painter);
    const long lit =
        std::count_if(before.begin(), before.end(), [](unsigned char c) { return c > 200; });
    ASSERT_GT(lit, 1000) << "the text is drawn at all";
    {
        FontTexture texture;
        ImGui::GetIO().Fonts->ClearTexData();
        ImGui::GetIO().Fonts->ClearInputData();
        EXPECT_TRUE(drawnText(painter) == before);
    }
    EXPECT_EQ(ImGui::GetIO().Fonts->TexID, nullptr) << "the texture gone, the atlas names none";
}

}  // namespace
}  // namespace busline
