#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// Places a copy of a template of content/resources/ under its object the first time the object
// is active, so a scene can hold a shared piece (a town, a prop) without a copy of its own.
class TemplateInstance : public Component {
public:
    std::string resource;  // "mirva envir", "Prefabs/InternetLockUI"

    // The object is first active: the copy is made (a missing template is logged).
    void onCreate() override;

    static void describe(Table<TemplateInstance>& t) {
        t.field("resource", &TemplateInstance::resource);
    }
};

}  // namespace bl
