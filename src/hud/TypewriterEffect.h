#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ClickBinding.h"

namespace bl {
class AudioSource;
class Text;
}  // namespace bl

namespace busline {

// Types the text of the label on its object one character at a time behind a cursor, the
// first time the object is shown. A touch or a key press shows the whole text at once. Once
// complete, the continue button appears, the cursor blinks and onTextComplete fires.
class TypewriterEffect : public bl::Component {
public:
    float delay = 0.1f;     // game seconds after each typed step
    std::string typeSound;  // the clip played at each step; none types silently
    bl::ObjectHandle continueButton;
    std::vector<bl::ClickBinding> onTextComplete;

    // Takes the label's text and starts typing it.
    void onFirstFrame() override;
    // A touch or key press skips the typing.
    void onFrame() override;

    // Refuses a negative step time.
    std::string setDelay(float seconds);

    static void describe(bl::Table<TypewriterEffect>& t);

private:
    bl::Sequence ShowText();
    bl::Sequence BlinkCursor();
    void SkipTypewriter();
    void CompleteText();
    void OnTextComplete();
    bool skipAsked() const;
    void show(std::string text);

    bl::Handle<bl::Text> textComponent;
    bl::Handle<bl::AudioSource> audioSource;
    std::string currentText;
    bool isTyping = false;
    bool isTextComplete = false;
    std::string fullText;
};

}  // namespace busline
