#include "platform/ui/UiClasses.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bl {

void registerUiClasses(Registry& registry) {
    registry.add<Text>("Text");
    registry.add<Button>("Button");
}

}  // namespace bl
