#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// A HUD label that shows the stored coin balance and follows it: whatever pays or spends
// (a stop, a refuel, a video) changes the figure on screen in the same frame.
class CoinLabel : public bl::Component {
public:
    bl::Handle<bl::Text> label;

    // The balance as the level starts.
    void onFirstFrame() override;
    // Shows the balance when it has changed.
    void onFrame() override;

    static void describe(bl::Table<CoinLabel>& t);

private:
    void show(int balance);

    int m_shown = -1;
    bool m_filled = false;
};

}  // namespace busline
