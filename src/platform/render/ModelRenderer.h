#pragma once

#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// A model from content/models/<model>.glb drawn at its object's transform. Only data: the front
// end loads the file and draws it while the component is enabled in an active object. The
// model's "paint" materials are tinted by `color`; its nodes named like a child object follow
// that child (a bus's wheels), and its doors open with the object's animator.
class ModelRenderer : public Component {
public:
    std::string model;
    Color color;

    // Letters, digits, '-' and '_' only, so a name can only pick a file in the models folder.
    static bool plainName(std::string_view name);

    // Warns once about a name that cannot be a model file; such a renderer draws nothing.
    void onCreate() override;

    static void describe(Table<ModelRenderer>& t) {
        t.field("model", &ModelRenderer::model).field("color", &ModelRenderer::color);
    }
};

}  // namespace bl
