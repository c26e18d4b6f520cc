#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// Fades a group of widgets and can stop it taking input.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void describe(Table<CanvasGroup>& t) {
        t.field("alpha", &CanvasGroup::alpha)
            .field("interactable", &CanvasGroup::interactable)
            .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

}  // namespace bl
