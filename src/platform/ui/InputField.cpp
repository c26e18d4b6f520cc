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
}

}  // namespace bl
