/*
 * Fills the registry with the widget classes and their companions, pairing each type with a name
 * string.
 */
#include "platform/ui/UiClasses.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickSound.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bl {

void registerUiClasses(Registry& registry) {
    // The string is given apart from the type, so renaming a class need not change the name scenes
    // use.
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<Slider>("Slider");
    registry.add<Image>("Image");
    registry.add<InputField>("InputField");
    registry.add<Canvas>("Canvas");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<ClickSound>("ClickSound");
}

}  // namespace bl
