/*
 * Copies the stored coin balance to a label, reading the store each frame but writing the text
 * just when it differs.
 */
#include "hud/CoinLabel.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "state/SaveRules.h"

namespace busline {

void CoinLabel::describe(bl::Table<CoinLabel>& t) { t.field("label", &CoinLabel::label); }

void CoinLabel::onFirstFrame() { show(SaveRules::coins(engine().store())); }

void CoinLabel::onFrame() {
    const int balance = SaveRules::coins(engine().store());
    // m_filled stays false until a label has been written, so a missing one is tried again.
    if (!m_filled || balance != m_shown) show(balance);
}

void CoinLabel::show(int balance) {
    bl::Text* t = label.get();
    if (!t) return;
    t->text = std::to_string(balance);
    m_shown = balance;
    m_filled = true;
}

}  // namespace busline
