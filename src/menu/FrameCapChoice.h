#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class KeyStore;
class Text;
}  // namespace bl

namespace busline {

// The settings panel's frame-cap row: the desktop draws at most the game's own 30 frames a
// second, or 60 once the player asks for them; the choice is kept in the save.
class FrameCapChoice : public bl::Component {
public:
    static constexpr int kGameRate = 30;
    static constexpr int kHighRate = 60;

    bl::Handle<bl::Text> label;  // "Frame cap\n30 a second"

    // Shows the choice the save holds.
    void onFirstFrame() override;

    // 30 or 60; any other rate is refused with a warning and the choice kept.
    void Choose(int fps);

    // The rate the desktop keeps to: the game's own unless the save holds the player's 60
    // (a stored value that is neither choice counts as none).
    static int frameRate(const bl::KeyStore& store, int gameRate);

    static void describe(bl::Table<FrameCapChoice>& t);

private:
    void show();
};

}  // namespace busline
