#include <gtest/gtest.h>

#include "menu/FrameCapChoice.h"
#include "platform/store/MemoryKeyStore.h"
#include "platform/ui/Text.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

// The player's choices in the order they make them: a rate not offered keeps the last choice.
TEST(FrameCapChoice, TheDesktopKeepsToTheRateLastChosen) {
    testing::ServiceWorld w;
    bl::Object* row = w.engine.activeScene().create("Settings");
    auto* label = row->add<bl::Text>();
    auto* choice = row->add<FrameCapChoice>();
    choice->label = label;
    w.run(testing::ServiceWorld::kFrame);
    EXPECT_EQ(label->text, "Frame cap\n30 a second");
    EXPECT_EQ(FrameCapChoice::frameRate(w.engine.store(), 30), 30);

    const struct {
        int chosen;
        int rate;
        const char* label;
    } steps[] = {{60, 60, "Frame cap\n60 a second"},
                 {45, 60, "Frame cap\n60 a second"},
                 {30, 30, "Frame cap\n30 a second"},
                 {0, 30, "Frame cap\n30 a second"}};
    for (const auto& s : steps) {
        choice->Choose(s.chosen);
        EXPECT_EQ(FrameCapChoice::frameRate(w.engine.store(), 30), s.rate) << s.chosen;
        EXPECT_EQ(label->text, s.label) << s.chosen;
    }
}

// A save whose cap is neither choice (edited by hand, or from a later version) leaves the
// game's own rate, whatever it is.
TEST(FrameCapChoice, AStoredRateThatIsNoChoiceLeavesTheGamesOwn) {
    for (int stored : {-1, 0, 45, 144, 1000000}) {
        bl::MemoryKeyStore store;
        store.writeInt("FrameCap", stored);
        EXPECT_EQ(FrameCapChoice::frameRate(store, 30), 30) << stored;
        EXPECT_EQ(FrameCapChoice::frameRate(store, 0), 0) << stored;
    }
    bl::MemoryKeyStore chosen;
    chosen.writeInt("FrameCap", 60);
    EXPECT_EQ(FrameCapChoice::frameRate(chosen, 30), 60);
}

}  // namespace
}  // namespace busline
