/*
 * Copies the instruction from the current level's record into the label on each enabling. Without
 * a label, host or record, the old text stays.
 */
#include "hud/InstructionText.h"

#include "platform/ui/Text.h"
#include "state/LevelHost.h"

namespace busline {

void InstructionText::describe(bl::Table<InstructionText>& t) {
    t.field("label", &InstructionText::label);
}

void InstructionText::onEnabled() {
    bl::Text* text = label.get();
    const LevelHost* host = LevelHost::current.get();
    const LevelInfo* record = host ? host->levelRecord() : nullptr;
    if (text && record) text->text = record->instruction;
}

}  // namespace busline
