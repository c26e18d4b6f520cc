#include "platform/ui/InputField.h"

#include "platform/ui/TypedText.h"

namespace bl {

void InputField::SetText(std::string value) {
    // The limit counts characters of what is kept: no control or reordering characters, no
    // white space before the first character.
    value = TypedText::trimmedStart(TypedText::cleaned(value));
    if (characterLimit > 0 && TypedText::characters(value) > static_cast<size_t>(characterLimit))
        value = TypedText::firstCharacters(value, static_cast<size_t>(characterLimit));
    text = std::move(value);
    // A listener may remove itself while being told.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) {
        if (listener) listener(text);
    }
}

InputField::ListenerId InputField::addListener(std::function<void(const std::string&)> listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void InputField::removeListener(ListenerId id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

}  // namespace bl
