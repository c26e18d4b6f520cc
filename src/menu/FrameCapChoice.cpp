/*
 * Stores the player's frame cap in the save and writes the resulting rate into the label, which
 * takes it from frameRate, the same function that decides the rate for other callers.
 */
#include "menu/FrameCapChoice.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace busline {

void FrameCapChoice::onFirstFrame() { show(); }

void FrameCapChoice::Choose(int fps) {
    if (fps != kGameRate && fps != kHighRate) {
        log().warning("A frame cap of " + std::to_string(fps) +
                      " a second is not offered (30 or 60); the cap stays as it was.");
        return;
    }
    engine().store().writeInt(Keys::FrameCap, fps);
    show();
}

// A missing entry reads as 0 and, like a stray 45, gives gameRate; a stored 30 does too, so 60 is
// the one stored value that changes the result.
int FrameCapChoice::frameRate(const bl::KeyStore& store, int gameRate) {
    return store.readInt(Keys::FrameCap, 0) == kHighRate ? kHighRate : gameRate;
}

void FrameCapChoice::show() {
    bl::Text* text = label.get();
    if (!text) return;
    text->text =
        "Frame cap\n" + std::to_string(frameRate(engine().store(), kGameRate)) + " a second";
}

void FrameCapChoice::describe(bl::Table<FrameCapChoice>& t) {
    t.field("label", &FrameCapChoice::label).operation("Choose", &FrameCapChoice::Choose);
}

}  // namespace busline
