/*
 * Moves the label's text into fullText on the first frame, then rebuilds it in currentText, one
 * character a step, in the ShowText sequence. Typing ends either by running out of text or by a
 * skip, which both onFrame and the sequence look for. Both ways lead to OnTextComplete, which
 * shows the button, starts the blinking and calls the bindings. isTyping and isTextComplete keep
 * the skip from firing again after that.
 */
#include "hud/TypewriterEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {
constexpr double kBlinkSeconds = 0.5;  // real seconds the cursor is on, then off
constexpr const char* kCursor = "_";

// Bytes of the UTF-8 character starting at `at`: a letter such as "é" or "…" is typed whole.
size_t characterLength(const std::string& text, size_t at) {
    size_t n = 1;
    // UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 picks out. "é" is C3
    // A9, so n ends at 2. Starting at 1 guarantees progress even on a malformed byte.
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}
}  // namespace

void TypewriterEffect::describe(bl::Table<TypewriterEffect>& t) {
    t.field("delay", &TypewriterEffect::delay, &TypewriterEffect::setDelay)
        .field("typeSound", &TypewriterEffect::typeSound)
        .field("continueButton", &TypewriterEffect::continueButton)
        .field("onTextComplete", &TypewriterEffect::onTextComplete)
        .field("textComponent", &TypewriterEffect::textComponent)
        .field("audioSource", &TypewriterEffect::audioSource)
        .field("currentText", &TypewriterEffect::currentText)
        .field("isTyping", &TypewriterEffect::isTyping)
        .field("isTextComplete", &TypewriterEffect::isTextComplete)
        .field("fullText", &TypewriterEffect::fullText);
}

std::string TypewriterEffect::setDelay(float seconds) {
    if (seconds < 0) return "a typed step cannot last a negative time";
    delay = seconds;
    return {};
}

void TypewriterEffect::onFirstFrame() {
    bl::Text* label = object().get<bl::Text>();
    if (!label) {
        log().error("TypewriterEffect requires a Text component.");
        return;
    }
    textComponent = label->handle<bl::Text>();
    bl::AudioSource* source = object().get<bl::AudioSource>();
    // The object may come without an audio source; one is attached so that the typing steps have
    // something to play on.
    if (!source) source = bl::Registry::attach<bl::AudioSource>(object());
    audioSource = source->handle<bl::AudioSource>();
    bl::deactivate(continueButton);
    // Copy before clearing: the label is the only source of the text.
    fullText = label->text;
    label->text.clear();
    start(ShowText());
}

void TypewriterEffect::onFrame() {
    if (isTyping && !isTextComplete && skipAsked()) SkipTypewriter();
}

bl::Sequence TypewriterEffect::ShowText() {
    isTyping = true;
    // One step a character, then one more that shows the whole text behind the cursor.
    size_t typed = 0;  // bytes of fullText shown so far
    for (bool last = false; !last;) {
        if (skipAsked()) {
            SkipTypewriter();
            // SkipTypewriter has already completed the text; going on would reach CompleteText and
            // fire the bindings a second time.
            co_return;
        }
        // "Hi" takes three steps, "H_", "Hi_" and "Hi_" again, so 0.3 seconds at a delay of 0.1.
        // An empty text still takes one step, showing just the cursor.
        last = typed == fullText.size();
        if (!last) {
            const size_t n = characterLength(fullText, typed);
            currentText.append(fullText, typed, n);
            typed += n;
        }
        show(currentText + kCursor);
        if (bl::AudioSource* source = audioSource.get(); source && !typeSound.empty()) {
            source->clip = typeSound;
            source->PlayOneShot();
        }
        co_await bl::seconds(delay);
    }
    CompleteText();
}

bl::Sequence TypewriterEffect::BlinkCursor() {
    while (isTextComplete) {
        show(fullText + kCursor);
        // Real seconds keep the cursor blinking while the game's time scale is 0, unlike the
        // typing, which waits in game seconds.
        co_await bl::realSeconds(kBlinkSeconds);
        show(fullText);
        co_await bl::realSeconds(kBlinkSeconds);
    }
}

void TypewriterEffect::SkipTypewriter() {
    // Must come before OnTextComplete, which starts BlinkCursor; stopping afterwards would end the
    // blinking as well.
    stopAllSequences();
    show(fullText);
    isTyping = false;
    isTextComplete = true;
    OnTextComplete();
}

void TypewriterEffect::CompleteText() {
    show(fullText);
    isTyping = false;
    // BlinkCursor loops only while this is set, so it has to be true before OnTextComplete starts
    // it.
    isTextComplete = true;
    OnTextComplete();
}

void TypewriterEffect::OnTextComplete() {
    bl::activate(continueButton);
    start(BlinkCursor());
    for (const bl::ClickBinding& b : onTextComplete) {
        std::string err = b.invoke();
        // A binding that reports an error is logged and the remaining ones still run.
        if (!err.empty()) log().error("TypewriterEffect on " + object().path() + ": " + err);
    }
}

bool TypewriterEffect::skipAsked() const {
    const bl::Input& input = bl::Input::of(engine());
    // A held touch counts, not just a new one, so a finger already down when typing starts skips
    // it at once.
    return input.touchHeld() || input.anyPressThisFrame();
}

void TypewriterEffect::show(std::string text) {
    if (bl::Text* label = textComponent.get()) label->text = std::move(text);
}

}  // namespace busline
