/*
 * Swaps the button's label between its own text and unavailableText as videos come and go,
 * checking each frame but writing only on a change.
 */
#include "menu/VideoButton.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace busline {

void VideoButton::describe(bl::Table<VideoButton>& t) {
    t.field("label", &VideoButton::label).field("unavailableText", &VideoButton::unavailableText);
}

void VideoButton::onFirstFrame() {
    if (!label) {
        if (bl::Object* child = object().child("Label")) label = child->get<bl::Text>();
    }
    if (bl::Text* text = label.get()) m_text = text->text;
    // Assuming available makes the call below replace the text at once when no video is there.
    m_shown = true;
    onFrame();
}

void VideoButton::onFrame() {
    const bool available = AdsManager::videosAvailable();
    if (available == m_shown) return;
    m_shown = available;
    if (bl::Text* text = label.get()) text->text = available ? m_text : unavailableText;
}

}  // namespace busline
