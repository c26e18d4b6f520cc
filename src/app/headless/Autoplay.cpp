#include "app/headless/Autoplay.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "rules/CheckPoint.h"
#include "state/CommonInfo.h"
#include "state/Keys.h"
#include "state/SaveRules.h"

namespace busline {

namespace {

constexpr int kCityBuildIndex = 4;

bool active(const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); }

void collect(bl::Object& o, std::vector<bl::Handle<CheckPoint>>& out) {
    if (auto* c = o.get<CheckPoint>()) out.push_back(c->handle<CheckPoint>());
    for (const auto& child : o.children()) collect(*child, out);
}

}  // namespace

Autoplay::Autoplay(GameSession& session, std::ostream& out, double frameTime)
    : m_session(session), m_out(out), m_frameTime(frameTime) {}

void Autoplay::say(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f] ", m_session.engine().clock().gameTime);
    m_out << stamp << line << '\n';
}

int Autoplay::fail(const std::string& reason) {
    say("FAILED: " + reason);
    return 1;
}

template <class Condition>
bool Autoplay::runUntil(Condition done, const char* waitingFor) {
    bl::Engine& engine = m_session.engine();
    while (!done()) {
        UiManager* ui = UiManager::instance.get();
        if (!ui || !GameManager::instance) {
            m_failure = std::string("the level went away while waiting for ") + waitingFor;
            return false;
        }
        if (active(ui->sadPanel) || active(ui->FailPanel)) {
            m_failure = std::string("the level failed (time ran out) while waiting for ") +
                        waitingFor;
            return false;
        }
        if (engine.clock().gameTime > kGiveUpAfter) {
            m_failure = std::string("no ") + waitingFor + " within the game-time limit";
            return false;
        }
        engine.runFrame(m_frameTime);
    }
    return true;
}

int Autoplay::playCity(int level) {
    // As the level selection would: the mode, the level and the bus, then the city scene.
    CommonInfo::currentMode = Modes::CityMode;
    CommonInfo::currentLevel = level;
    std::string err = m_session.start(SceneRef::byIndex(kCityBuildIndex));
    if (!err.empty()) return fail(err);
    GameManager* city = GameManager::instance.get();
    UiManager* ui = UiManager::instance.get();
    if (!city || !ui) return fail("the city scene has no level manager or flow controller");
    if (level < 0 || level >= static_cast<int>(city->cityModeLevelInfo.size())) {
        return fail("the city has no level " + std::to_string(level));
    }
    say("city level " + std::to_string(level + 1) + " loaded");

    auto press = [&](const bl::ObjectHandle& o, const char* what) {
        bl::Button* b = o ? o->get<bl::Button>() : nullptr;
        std::string refused = b ? b->click() : std::string(what) + " has no button";
        if (!refused.empty()) say(std::string("could not press ") + what + ": " + refused);
        return refused.empty();
    };

    if (!runUntil([&] { return active(ui->skipButton) || active(ui->engStartBtn); },
                  "the opening")) {
        return fail(m_failure);
    }
    if (active(ui->skipButton) && !active(ui->engStartBtn)) {
        if (!press(ui->skipButton, "the skip button")) return fail("the opening cannot be skipped");
        say("opening skipped");
    }
    if (!runUntil([&] { return active(ui->engStartBtn); }, "the engine-start button")) {
        return fail(m_failure);
    }
    say("opening done");
    if (!press(ui->engStartBtn, "the engine-start button")) return fail("no engine start");
    bl::Object* bus = city->player.get();
    auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr;
    if (!vehicle) return fail("the level has no drivable bus");
    if (!runUntil([&] { return vehicle->engineRunning; }, "the engine to start")) {
        return fail(m_failure);
    }
    say("engine started");

    const LevelInfo& info = city->cityModeLevelInfo[static_cast<size_t>(level)];
    bl::Object* route = info.level ? info.level->child("Route") : nullptr;
    if (!route) return fail("the level has no Route to drive");
    auto* pilot = bl::Registry::attach<bl::Autopilot>(*bus);
    pilot->path = route->handle();
    pilot->active = true;

    std::vector<bl::Handle<CheckPoint>> checkpoints;
    collect(*info.level, checkpoints);
    size_t taken = 0;
    bool inPickUp = false, atLastStop = false, victory = false;
    auto watch = [&] {
        for (auto& c : checkpoints) {
            if (c && !c->object().activeSelf() && c->created()) {
                ++taken;
                say("checkpoint " + std::to_string(taken) + " taken");
                c = nullptr;
            }
        }
        if (!inPickUp && !atLastStop && active(ui->blackScreen)) {
            inPickUp = true;
            say("pick-up: passengers boarding");
        } else if (inPickUp && vehicle->engineRunning) {
            inPickUp = false;
            say("pick-up done, driving on");
        }
        if (!atLastStop && active(ui->blackAnimation)) {
            atLastStop = true;
            say("last stop reached");
        }
        if (!victory && active(ui->victoryPanel)) {
            victory = true;
            say("victory");
        }
        if (pilot->stuck()) {
            m_failure = "the bus is stuck";
            return true;
        }
        return active(ui->completeGame);
    };
    if (!runUntil(watch, "the completion") || !m_failure.empty()) return fail(m_failure);

    bl::KeyStore& store = m_session.engine().store();
    say("completed: coins " + std::to_string(SaveRules::coins(store)) + ", PlayedLevels " +
        std::to_string(store.readInt(Keys::CityProgress, 0)));
    return 0;
}

}  // namespace busline
