/*
 * Moves a city level through its opening by a small state machine that is polled once a frame.
 * Each call does what the screen currently allows and otherwise returns, so a step that isn't
 * ready is tried again on the next frame. Once the pilot is attached, calls do nothing until the
 * bus changes.
 */
#include "app/desktop/AutoDriver.h"

#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

namespace busline {

namespace {

bool shown(const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); }

// True only if the object has a button and its click reports no problem, so a refused press is
// retried.
bool press(const bl::ObjectHandle& o) {
    bl::Button* b = o ? o->get<bl::Button>() : nullptr;
    return b && b->click().empty();
}

}  // namespace

void AutoDriver::step() {
    GameManager* city = GameManager::instance.get();
    UiManager* ui = UiManager::instance.get();
    if (!city || !ui) return;
    bl::Object* bus = city->player.get();
    if (!bus) return;
    if (!(bus->handle() == m_bus)) {
        // A new level, or a new bus: the steps start over.
        m_bus = bus->handle();
        m_pilot = nullptr;
        m_skipped = m_started = false;
    }
    if (m_pilot) return;
    // The skip is pressed only while the start button is hidden; if that button shows first, the
    // skip is passed over.
    if (!m_skipped && shown(ui->skipButton) && !shown(ui->engStartBtn))
        m_skipped = press(ui->skipButton);
    if (!m_started && shown(ui->engStartBtn)) m_started = press(ui->engStartBtn);
    auto* vehicle = bus->get<bl::VehicleController>();
    if (!m_started || !vehicle || !vehicle->engineRunning) return;

    // A negative level becomes a huge size_t here, so the single bounds check below rejects it
    // too.
    auto level = static_cast<size_t>(city->selectedLevel);
    if (level >= city->cityModeLevelInfo.size()) return;
    const LevelInfo& info = city->cityModeLevelInfo[level];
    bl::Object* route = info.level ? info.level->child("Route") : nullptr;
    if (!route) return;
    auto* pilot = bl::Registry::attach<bl::Autopilot>(*bus);
    pilot->path = route->handle();
    pilot->active = true;
    // Stored last, because a set pilot ends all further work for this bus.
    m_pilot = pilot->handle<bl::Autopilot>();
}

}  // namespace busline
