/*
 * Moves a loaded level from its opening to autopilot driving, one small step per call. `step`
 * picks between a hosted level and the scripted city, forgets its progress when the level object
 * changes, then presses the buttons that are on screen. The pressed flags carry progress from one
 * call to the next, and a recorded problem stops further attempts until another level appears.
 * Both ways end in `drive`, which puts the autopilot on the bus.
 */
#include "app/headless/LevelDriver.h"

#include "hud/UiManager.h"
#include "modes/City_Mode_Gameplay.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "state/LevelHost.h"

namespace busline {

namespace {

bool shown(const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); }

// The first button shown inside a panel, the panel's own included.
bl::ObjectHandle firstButton(bl::Object* o) {
    // An inactive panel hides its whole subtree, so the search stops here. Otherwise it goes depth
    // first, and a button that cannot be pressed does not end the search.
    if (!o || !o->activeInHierarchy()) return nullptr;
    if (auto* b = o->get<bl::Button>(); b && b->interactable) return o->handle();
    for (const auto& child : o->children()) {
        if (bl::ObjectHandle found = firstButton(child.get())) return found;
    }
    return nullptr;
}

}  // namespace

bl::ObjectHandle LevelDriver::routeOf(const LevelHost& host) {
    const LevelInfo* record = host.levelRecord();
    // Any link of the chain may be absent; the result is then an empty handle, which `drive`
    // reports as a level without a route.
    bl::Object* level = record ? record->level.get() : nullptr;
    bl::Object* route = level ? level->child("Route") : nullptr;
    return route ? route->handle() : nullptr;
}

void LevelDriver::say(std::string_view line) const {
    if (m_say) m_say(line);
}

void LevelDriver::startOver() {
    m_bus = nullptr;
    m_pilot = nullptr;
    m_problem.clear();
    m_skipped = m_handedOver = m_instructionPressed = m_enginePressed = false;
}

bool LevelDriver::pressOnce(bool& done, const bl::ObjectHandle& button, const char* what) {
    if (done || !shown(button)) return false;
    // Marked before the click, so a refused press is not tried again on the next step; the refusal
    // is kept in `m_problem` instead.
    done = true;
    bl::Button* b = button->get<bl::Button>();
    std::string refused = b ? b->click() : std::string("it has no button");
    if (!refused.empty()) m_problem = std::string("could not press ") + what + ": " + refused;
    return refused.empty();
}

bool LevelDriver::step() {
    LevelHost* host = LevelHost::current.get();
    UiManager* ui = UiManager::instance.get();
    // The scripted city is taken only when there is no host; a host wins when both exist.
    if (City_Mode_Gameplay* city = City_Mode_Gameplay::current.get(); city && !host)
        return stepScripted(*city);
    if (!host || !ui) return false;
    if (!(m_host.get() == host)) {
        startOver();
        m_host = host->handle<LevelHost>();
    }
    if (m_pilot) return true;
    if (!m_problem.empty()) return false;

    const bool handOverShown = shown(ui->instruction) || shown(ui->engStartBtn);
    if (!handOverShown && pressOnce(m_skipped, ui->skipButton, "the skip button"))
        say("opening skipped");
    // Visibility is read afresh, because the skip pressed just above may have brought up the
    // hand-over within this same step.
    if (!m_handedOver && (shown(ui->instruction) || shown(ui->engStartBtn))) {
        m_handedOver = true;
        say("opening done");
    }
    // Instruction panels hand on to the engine start through their own button.
    pressOnce(m_instructionPressed, firstButton(ui->instruction.get()), "the instruction panel");
    // This press comes after the panel's, so an engine-start button revealed by that click can be
    // pressed in the same step.
    pressOnce(m_enginePressed, ui->engStartBtn, "the engine-start button");
    if (!m_problem.empty()) return false;

    bl::Object* bus = host->levelBus().get();
    auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr;
    // A running engine is not enough: one of the hand-over buttons must have been pressed by this
    // driver too. Until both hold, later steps keep checking.
    if (!(m_enginePressed || m_instructionPressed) || !vehicle || !vehicle->engineRunning)
        return false;
    say("engine started");
    return drive(*bus, routeOf(*host));
}

bool LevelDriver::stepScripted(City_Mode_Gameplay& city) {
    if (!(m_city.get() == &city)) {
        startOver();
        m_city = city.handle<City_Mode_Gameplay>();
    }
    if (m_pilot) return true;
    if (!m_problem.empty() || !shown(city.Start_Button)) return false;
    say("opening done: the door has closed");
    // This shares its flag with the engine-start button of hosted levels; `startOver` clears it
    // when the driver meets another level.
    if (!pressOnce(m_enginePressed, city.Start_Button, "the start button")) return false;
    bl::Object* bus = city.Player.get();
    if (!bus) {
        m_problem = "the scripted level has no bus";
        return false;
    }
    bl::Object* route = city.route();
    if (!drive(*bus, route ? route->handle() : nullptr)) return false;
    say("driving");
    return true;
}

bool LevelDriver::drive(bl::Object& bus, const bl::ObjectHandle& route) {
    if (!route) {
        m_problem = "the level has no Route to drive";
        return false;
    }
    auto* pilot = bl::Registry::attach<bl::Autopilot>(bus);
    pilot->path = route;
    pilot->active = true;
    // The bus and pilot are recorded only on success, so `driving` stays false after a missing
    // route.
    m_bus = bus.handle();
    m_pilot = pilot->handle<bl::Autopilot>();
    return true;
}

}  // namespace busline
