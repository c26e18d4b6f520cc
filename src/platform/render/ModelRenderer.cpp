/*
 * Tests at creation whether the model name is made of permitted characters, and logs a warning if
 * not.
 */
#include "platform/render/ModelRenderer.h"

#include "platform/core/Log.h"

namespace bl {

bool ModelRenderer::plainName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        // Dots and slashes fail here, so "bus.glb" is refused as well as "../bus".
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void ModelRenderer::onCreate() {
    if (!plainName(model)) {
        log().warning("ModelRenderer on " + object().path() + ": '" + model +
                      "' is not a model name (letters, digits, '-' and '_'); it is not drawn");
    }
}

}  // namespace bl
