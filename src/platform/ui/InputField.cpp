#include "platform/ui/InputField.h"

namespace bl {

void InputField::SetText(std::string value) {
    if (characterLimit > 0 && value.size() > static_cast<size_t>(characterLimit)) {
        // Cut on a character boundary, never inside a multi-byte UTF-8 sequence.
        size_t cut = static_cast<size_t>(characterLimit);
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
            --cut;
        value.resize(cut);
    }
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
