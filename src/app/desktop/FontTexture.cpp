/*
 * Uploads ImGui's font atlas as a one-channel texture and hands its name to the atlas in place of
 * the OpenGL backend's own. Both the constructor and the destructor use the current ImGui and
 * OpenGL contexts, so the object has to live within theirs.
 */
#include "app/desktop/FontTexture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace busline {

FontTexture::FontTexture() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint bound = 0, alignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampled as the backend's white-with-coverage texels were: (1, 1, 1, coverage).
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are packed at one byte a pixel; with the default alignment of 4, a width not divisible
    // by 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    m_texture = texture;
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_texture)));
}

FontTexture::~FontTexture() {
    // Cleared first, so the atlas does not keep the name of a deleted texture.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    glDeleteTextures(1, &m_texture);
}

}  // namespace busline
