/*
 * Turns a choice on the Quality row into a stored override, has the quality manager recalculate,
 * then writes the choice and the level in force into the label.
 */
#include "menu/QualityChoice.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "services/AutoQualityManager.h"
#include "state/Keys.h"

namespace busline {

void QualityChoice::onFirstFrame() { show(); }

void QualityChoice::Choose(int level) {
    // With levels 0 to 2, a 7 is stored as 2 and a -5 as -1, which is Auto.
    const int stored = level < 0 ? kAuto : std::min(level, bl::QualitySettings::kLevels - 1);
    engine().store().writeInt(Keys::QualityOverride, stored);
    if (AutoQualityManager* quality = AutoQualityManager::instance.get())
        quality->RecalculateSettings();
    // Comes after the recalculation because the label reads the level's name from QualitySettings.
    show();
}

void QualityChoice::show() {
    bl::Text* text = label.get();
    if (!text) return;
    const auto* quality = engine().system<bl::QualitySettings>();
    const std::string applied = quality ? quality->name() : "High";
    const bool automatic = engine().store().readInt(Keys::QualityOverride, kAuto) == kAuto;
    text->text = automatic ? "Quality\nAuto (" + applied + ")" : "Quality\n" + applied;
}

void QualityChoice::describe(bl::Table<QualityChoice>& t) {
    t.field("label", &QualityChoice::label).operation("Choose", &QualityChoice::Choose);
}

}  // namespace busline
