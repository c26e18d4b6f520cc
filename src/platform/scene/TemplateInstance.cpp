#include "platform/scene/TemplateInstance.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneLoader.h"

namespace bl {

void TemplateInstance::onCreate() {
    auto* loader = engine().system<SceneLoader>();
    if (!loader) {
        log().error(Component::describe() + ": no scene loader to make '" + resource + "' with");
        return;
    }
    // The loader names the missing or broken template in its own error.
    loader->instantiate(resource, &object());
}

}  // namespace bl
