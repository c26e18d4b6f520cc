#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// On a button that plays a rewarded video: while no video can be asked for (the run has no
// consent to ads, no ad facade, or a low-memory device) its label says so. The button keeps
// its clicks, so what it does without a video (a skip, a refuel) still happens.
class VideoButton : public bl::Component {
public:
    // The button's own label; the Text on its child "Label" when left unset.
    bl::Handle<bl::Text> label;
    std::string unavailableText = "Videos unavailable";

    // Every component exists: takes the label and its text.
    void onFirstFrame() override;
    // Follows whether videos can be had.
    void onFrame() override;

    static void describe(bl::Table<VideoButton>& t);

private:
    std::string m_text;  // the label as the scene wrote it
    bool m_shown = true;
};

}  // namespace busline
