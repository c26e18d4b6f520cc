#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// A label that shows the running level's instruction, from its level record, each time it
// comes up: the same prompt serves every level of a scene.
class InstructionText : public bl::Component {
public:
    bl::Handle<bl::Text> label;

    // Reads the level record of the running level.
    void onEnabled() override;

    static void describe(bl::Table<InstructionText>& t);
};

}  // namespace busline
