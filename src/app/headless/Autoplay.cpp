/*
 * Plays whole runs of the game unattended: it advances frames, clicks the game's own UI buttons,
 * lets an autopilot drive the bus, and logs what the panels, colliders and engine state show. A
 * level run goes through the main menu, garage and mode choice to the level scene, where a
 * LevelDriver is stepped until the bus drives; a watcher polled before each frame then follows the
 * run to its end. Steps that return bool leave their reason in m_failure, and the int functions
 * hand it to fail() or return 0. The steps build on the screen the previous one opened, so their
 * order matters. Menu tours and the scripted city share the first steps but have their own checks.
 */
#include "app/headless/Autoplay.h"

#include <string_view>

#include <cstdio>
#include <ostream>
#include <vector>

#include "app/headless/LevelDriver.h"
#include "hud/TimeManager.h"
#include "hud/UiManager.h"
#include "menu/LevelManager.h"
#include "menu/LevelManagerOffRoad.h"
#include "menu/LevelManagerParking.h"
#include "menu/LevelSelection.h"
#include "menu/Main_Menu.h"
#include "modes/City_Mode_Gameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "rules/BackOnRoad.h"
#include "rules/CheckPoint.h"
#include "rules/ExtraTrigger.h"
#include "rules/FirstPickOffRoad.h"
#include "rules/OpenStop.h"
#include "rules/PlayerCollision.h"
#include "rules/StopOffRoad.h"
#include "state/CommonInfo.h"
#include "state/Keys.h"
#include "state/LevelHost.h"
#include "state/SaveRules.h"
#include "vehicle/AdvancedFuelSystem.h"
#include "vehicle/FuelStop.h"

namespace busline {

// What differs between the modes a level run goes through: the mode button of the menu, the
// level screen it opens (none when the button loads the mode's scene at once), the progress
// key, the level scene and what ends the run.
struct ModeRoute {
    enum class Ending {
        Completion,  // the level's completion panel
        Tour,        // the open world's tour: three stops and a station, then Home
    };
    const char* name;
    const char* modeButton;  // the Main_Menu operation of the mode choice
    LevelScreen* (*screen)();
    // May be null only in a route without a level screen that ends in Tour: enterLevel reads this
    // key when there is a screen, and playToCompletion appends it to its closing log line.
    const char* progressKey;
    const char* scene;  // the level scene's name in the build list
    Ending ending = Ending::Completion;
};

// Gives the different screen classes one function signature, so that the table can hold plain
// pointers. The instance is looked up at the call, since the screen need not exist until the mode
// button has been pressed.
template <class Screen>
static LevelScreen* liveScreen() {
    return Screen::Instance.get();
}

constexpr ModeRoute kModeRoutes[] = {
    {"city", "City", liveScreen<LevelManager>, Keys::CityProgress, "City"},
    {"parking", "ParkingMode", liveScreen<LevelManagerParking>, Keys::ParkingProgress, "Parking"},
    {"offroad", "OffRoadMode", liveScreen<LevelManagerOffRoad>, Keys::OffRoadProgress, "OffRoad"},
    {"openworld", "OpenMode", nullptr, nullptr, "OpenWorld", ModeRoute::Ending::Tour},
};

namespace {

// Scenes by their names in the build list, which alone gives their indices.
constexpr const char* kStartScene = "Startup";
constexpr const char* kMainMenuScene = "MainMenu";
constexpr const char* kScriptedScene = "ScriptedCity";
constexpr const char* kScriptedScreen = "/Menu/City Story";
constexpr const char* kScriptedModeButton = "/Menu/Mode/Scripted City";
// Game seconds a menu step may take: the selection overlay lasts 3, a loading bar at least 4.
constexpr double kMenuStepLimit = 30;
// The bus's up axis leans more than 60 degrees from the vertical: it has rolled over.
constexpr float kUprightAtLeast = 0.5f;

// An empty handle counts as inactive, so callers may ask about a panel the scene does not have. An
// object that is on under a parent that is off is inactive too.
bool active(const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); }

// Depth first, the object itself before its children. Objects that are switched off are collected
// as well, and results are appended, so calls for several roots add up in one list.
template <class T>
void collect(bl::Object& o, std::vector<bl::Handle<T>>& out) {
    if (auto* c = o.get<T>()) out.push_back(c->template handle<T>());
    for (const auto& child : o.children())
        collect(*child, out);
}

// Whether one of the points has fired since the last look (a point that fires switches its
// own collider off); each is reported once.
template <class T>
bool firedNow(std::vector<bl::Handle<T>>& points) {
    bool any = false;
    for (auto& point : points) {
        // A point without a collider is never reported. One whose collider is already off at the
        // first look counts as fired then. Two points firing between looks give a single true, but
        // both handles are cleared.
        auto* collider = point ? point->object().template get<bl::BoxCollider>() : nullptr;
        if (collider && !collider->enabled()) {
            point = nullptr;
            any = true;
        }
    }
    return any;
}

// The first button active in the hierarchy whose click list calls the operation.
bl::Button* boundButton(bl::Object& o, const std::string& operation, const bl::Json& argument) {
    // Cuts off the whole subtree, so a button in a closed panel is never found even if its own
    // object is switched on.
    if (!o.activeInHierarchy()) return nullptr;
    if (auto* b = o.get<bl::Button>()) {
        for (const auto& click : b->onClick) {
            // A null argument accepts any binding of the operation. Otherwise the argument must
            // match too, which is how the two browse buttons are told apart: both call
            // ChangePlayerButton, one with 1 and one with -1.
            if (click.operation == operation && (argument.is_null() || click.argument == argument))
                return b;
        }
    }
    for (const auto& child : o.children()) {
        if (bl::Button* b = boundButton(*child, operation, argument)) return b;
    }
    return nullptr;
}

// The button inside a panel whose only click closes that panel.
bl::ObjectHandle closeButton(const bl::ObjectHandle& panel) {
    bl::Object* p = panel.get();
    if (!p) return nullptr;
    // The search ignores whether objects are active. A button with a second click binding is
    // passed over, because pressing it would do more than close the panel. When nothing matches,
    // the null result makes press() report that there is no button.
    std::vector<bl::Object*> todo{p};
    while (!todo.empty()) {
        bl::Object* o = todo.back();
        todo.pop_back();
        if (auto* b = o->get<bl::Button>(); b && b->onClick.size() == 1) {
            const bl::ClickBinding& c = b->onClick.front();
            if (c.operation == bl::ClickBinding::kSetActive && c.argument == false &&
                c.targetObject == panel)
                return o->handle();
        }
        for (const auto& child : o->children())
            todo.push_back(child.get());
    }
    return nullptr;
}

std::string labelOf(const bl::Handle<bl::Text>& t) { return t ? t->text : std::string("(none)"); }

}  // namespace

Autoplay::Autoplay(GameSession& session, std::ostream& out, double frameTime)
    : AutoplayRun(session, out, frameTime) {}

// The condition is tested first, so a goal reached in the last frame counts even if trouble or the
// time limit shows up with it. It is called once before each frame and may therefore do work, such
// as stepping the driver or logging. The limit is compared with the game clock itself, not with
// the time since this wait began.
template <class Condition, class Trouble>
bool Autoplay::runFrames(Condition done, Trouble trouble, const char* waitingFor) {
    bl::Engine& engine = m_session.engine();
    while (!done()) {
        if (std::string why = trouble(); !why.empty()) {
            m_failure = why + " while waiting for " + waitingFor;
            return false;
        }
        if (engine.clock().gameTime > kGiveUpAfter) {
            m_failure = std::string("no ") + waitingFor + " within the game-time limit";
            return false;
        }
        runFrame(m_frameTime);
    }
    return true;
}

// Waiting inside a level run by a UiManager and a LevelHost: besides the time limit, losing either
// of them or seeing a fail panel ends the wait. It cannot be used for a wait that leaves the
// level, because that would be reported as trouble.
template <class Condition>
bool Autoplay::runUntil(Condition done, const char* waitingFor) {
    auto trouble = []() -> std::string {
        UiManager* ui = UiManager::instance.get();
        if (!ui || !LevelHost::current) return "the level went away";
        if (active(ui->sadPanel) || active(ui->FailPanel)) {
            // A fail zone stops the countdown by switching its object off; the clock does not.
            TimeManager* timer = TimeManager::Instance.get();
            const bool zone = timer && !timer->object().activeInHierarchy();
            return zone ? "the level failed (the bus entered a fail zone)"
                        : "the level failed (time ran out)";
        }
        return {};
    };
    return runFrames(done, trouble, waitingFor);
}

// The level is an index from 0, while log lines print it one higher. The menu tour ignores it, and
// a mode that is neither special name is looked up in the route table, where an unknown one fails
// with a message.
int Autoplay::play(const Options::Autoplay& what) {
    if (what.mode == "menu") return tourMenu();
    if (what.mode == "scripted") return playScripted(what.level);
    return playLevel(what.mode, what.level);
}

int Autoplay::playLevel(std::string_view mode, int level) {
    for (const ModeRoute& route : kModeRoutes) {
        if (mode == route.name) return playLevel(route, level);
    }
    return fail("no autoplay for the mode '" + std::string(mode) + "'");
}

// Reads the same table as playLevel, so a new route is accepted here without a change. The
// scripted city has no route and must be named separately.
bool Autoplay::knowsMode(std::string_view mode) {
    if (mode == "scripted") return true;
    for (const ModeRoute& route : kModeRoutes) {
        if (mode == route.name) return true;
    }
    return false;
}

// Unlike runFrames, the limit counts from the moment of the call: with 30 seconds and a clock at
// 12, it gives up once the clock passes 42. A condition that already holds returns true without
// running a frame.
template <class Condition>
bool Autoplay::runMenuUntil(Condition done, double seconds, const char* waitingFor) {
    bl::Engine& engine = m_session.engine();
    const double until = engine.clock().gameTime + seconds;
    while (!done()) {
        if (engine.clock().gameTime > until) {
            m_failure = std::string("no ") + waitingFor + " within " +
                        std::to_string(static_cast<int>(seconds)) + " s";
            return false;
        }
        runFrame(m_frameTime);
    }
    return true;
}

// click() answers with an empty string when the press was taken and with the reason otherwise. On
// success m_failure is left as it was, which matters because later steps read a non-empty
// m_failure as a failed run.
bool Autoplay::press(const bl::ObjectHandle& o, const char* what) {
    bl::Button* b = o ? o->get<bl::Button>() : nullptr;
    std::string refused = b ? b->click() : std::string(what) + " has no button";
    if (!refused.empty()) m_failure = std::string("could not press ") + what + ": " + refused;
    return refused.empty();
}

// Searches the roots of the active scene in order and presses the first match. Since boundButton
// skips inactive objects, the panel holding the button has to be open already.
bool Autoplay::pressBound(const std::string& operation, const bl::Json& argument,
                          const char* what) {
    for (const auto& root : m_session.engine().activeScene().roots()) {
        if (bl::Button* b = boundButton(*root, operation, argument))
            return press(b->object().handle(), what);
    }
    m_failure = std::string("no ") + what + " on the screen";
    return false;
}

void Autoplay::sayGarage(const char* step) {
    Main_Menu* menu = Main_Menu::instance.get();
    if (!menu) return;
    const int i = menu->busindex;
    // The index is checked before use, so a bus outside the list is logged as "?" and does not
    // stop the run.
    const std::string name = i >= 0 && i < static_cast<int>(menu->BusData.size())
                                 ? menu->BusData[static_cast<size_t>(i)].busName
                                 : std::string("?");
    say(std::string(step) + ": bus " + std::to_string(i) + " " + name + ", " +
        labelOf(menu->priceText));
}

bool Autoplay::openGarage() {
    // A run that came through the start-up is in the main menu already.
    if (m_session.engine().activeScene().name() != kMainMenuScene || !Main_Menu::instance.get()) {
        if (std::string err = m_session.start(SceneRef::byName(kMainMenuScene)); !err.empty()) {
            m_failure = err;
            return false;
        }
    }
    // Read after the possible scene start above, because the instance may not have existed before
    // it.
    Main_Menu* menu = Main_Menu::instance.get();
    if (!menu) {
        m_failure = "the main menu scene has no Main_Menu";
        return false;
    }
    say("main menu: coins " + std::to_string(SaveRules::coins(m_session.engine().store())));
    mark(AutoplayMoment::mainMenu);
    if (!pressBound("ButtonStart", nullptr, "play button")) return false;
    // Tested with no frame in between, so the play button's click must open the garage before it
    // returns.
    if (!active(menu->garagePanel)) {
        m_failure = "the play button did not open the garage";
        return false;
    }
    sayGarage("garage");
    mark(AutoplayMoment::garage);
    return true;
}

bool Autoplay::openModeChoice() {
    if (!openGarage()) return false;
    Main_Menu* menu = Main_Menu::instance.get();
    if (!press(menu->selectbtn, "the garage's select button")) return false;
    say("garage: bus " + std::to_string(CommonInfo::currentPlayer) + " selected");
    // The mode panel does not follow the click at once, as the selection overlay plays first, so
    // frames have to run here. The captured menu pointer relies on the main menu scene staying
    // loaded meanwhile.
    return runMenuUntil([&] { return active(menu->modePanel); }, kMenuStepLimit,
                        "mode choice after the selection");
}

int Autoplay::playLevel(const ModeRoute& route, int level) {
    // Created here and not in enterLevel, because the autopilot and bus it found are still needed
    // by whichever ending follows.
    LevelDriver driver([this](std::string_view line) { say(std::string(line)); });
    if (!enterLevel(route, level, driver)) return fail(m_failure);
    return route.ending == ModeRoute::Ending::Tour ? tourOpenWorld(driver)
                                                   : playToCompletion(route, driver);
}

// Takes the run from the menu to a bus that is driving. On true, the level's host and UiManager
// were found and driver.driving() held, which the two endings rely on when they use the bus and
// pilot without testing them.
bool Autoplay::enterLevel(const ModeRoute& route, int level, LevelDriver& driver) {
    const std::string mode = route.name;
    if (!openModeChoice()) return false;
    if (!pressBound(route.modeButton, nullptr, "mode button")) return false;
    if (route.screen) {
        // The level screen refreshes its buttons before its first frame.
        runFrame(0);
        LevelScreen* screen = route.screen();
        if (!screen) return failed("the " + mode + " mode button opened no level screen");
        if (level < 0 || level >= static_cast<int>(screen->levelButtons.size()))
            return failed("the " + mode + " mode has no level " + std::to_string(level));
        // Read before the press so that a refused level button can be explained by how far the
        // mode has come, as in "(city progress 2)".
        const int progress = m_session.engine().store().readInt(route.progressKey, 0);
        if (!press(screen->levelButtons[static_cast<size_t>(level)], "the level button")) {
            return failed(m_failure + " (" + mode + " progress " + std::to_string(progress) + ")");
        }
        say(mode + " level " + std::to_string(level + 1) + " chosen");
    } else {
        // The mode takes the level index the last level screen left behind.
        level = CommonInfo::currentLevel;
        say(mode + " chosen");
    }
    bl::Engine& engine = m_session.engine();
    if (!runMenuUntil([&] { return engine.activeScene().name() == route.scene; }, kMenuStepLimit,
                      "level scene")) {
        return false;
    }
    // A frame of zero seconds in the new scene before its managers are looked up, so that no level
    // time is spent on the check.
    runFrame(0);
    LevelHost* host = LevelHost::current.get();
    UiManager* ui = UiManager::instance.get();
    if (!host || !ui)
        return failed("the " + mode + " scene has no level manager or flow controller");
    // Needed even after the check against the level buttons: a route without a screen took its
    // index from CommonInfo, and the scene may hold a different number of levels than the screen
    // has buttons.
    if (level < 0 || level >= host->levelCount()) {
        return failed("the " + mode + " mode has no level " + std::to_string(level));
    }
    say(mode + " level " + std::to_string(level + 1) + " loaded");
    mark(AutoplayMoment::levelLoaded);

    // Stops on success and on a problem alike, so the caller must ask driving() afterwards to know
    // which it was.
    auto driving = [&] {
        driver.step();
        return driver.driving() || !driver.problem().empty();
    };
    if (!runUntil(driving, "the engine to start")) return false;
    if (!driver.driving()) return failed(driver.problem());
    mark(AutoplayMoment::engineStarted);
    return true;
}

bool Autoplay::failed(const std::string& reason) {
    m_failure = reason;
    return false;
}

// Follows a driving bus until the completeGame panel shows. The local flags turn lasting states
// into log lines: a state such as an open black screen is seen in many polls, but should be
// reported when it begins.
int Autoplay::playToCompletion(const ModeRoute& route, LevelDriver& driver) {
    LevelHost* host = LevelHost::current.get();
    UiManager* ui = UiManager::instance.get();
    bl::Autopilot* pilot = driver.pilot();
    auto* vehicle = driver.bus()->get<bl::VehicleController>();
    const LevelInfo& info = *host->levelRecord();

    std::vector<bl::Handle<CheckPoint>> checkpoints;
    // Searched below this level's object, not the whole scene, so points belonging to other levels
    // are not counted.
    collect(*info.level, checkpoints);
    // Off-road levels: the pick-up and drop-off points, each reported once it fires.
    std::vector<bl::Handle<FirstPickOffRoad>> pickUps;
    std::vector<bl::Handle<StopOffRoad>> dropOffs;
    std::vector<bl::Handle<ExtraTrigger>> gates;
    collect(*info.level, pickUps);
    collect(*info.level, dropOffs);
    collect(*info.level, gates);
    bool atGate = false;
    size_t taken = 0;
    bool inPickUp = false, atLastStop = false, victory = false;
    bl::Handle<PlayerCollision> hits;
    // A bus without PlayerCollision leaves the handle empty, and the obstacle test is then
    // skipped.
    if (auto* rules = driver.bus()->get<PlayerCollision>()) hits = rules->handle<PlayerCollision>();
    // Returning true only means "stop waiting". A failure also sets m_failure, and that is what
    // tells it from completion after the loop.
    auto watch = [&] {
        // A parking run is clean or it is no proof: the first touch of an obstacle ends it.
        if (hits && hits->hitCount > 0) {
            say("obstacle hit " + std::to_string(hits->hitCount) + ": " + hits->lastHit());
            m_failure = "the bus hit " + hits->lastHit();
            return true;
        }
        for (auto& c : checkpoints) {
            // activeSelf looks at the checkpoint's own switch, so hiding a parent does not count
            // as taking it. Clearing the handle keeps it from being counted again, and the number
            // logged is the order of taking, not a position in the level.
            if (c && !c->object().activeSelf() && c->created()) {
                ++taken;
                say("checkpoint " + std::to_string(taken) + " taken");
                c = nullptr;
            }
        }
        // Boarding begins when the black screen shows and ends when the engine runs again. Once
        // the last stop is reached, the black screen is no longer taken for a pick-up.
        if (!inPickUp && !atLastStop && active(ui->blackScreen)) {
            inPickUp = true;
            say("stop reached: passengers boarding");
            mark(AutoplayMoment::boarding);
        } else if (inPickUp && vehicle->engineRunning) {
            inPickUp = false;
            say("passengers aboard, driving on");
        }
        if (firedNow(pickUps)) {
            say("pick-up point reached: passengers boarding");
            // Shares the flag with the black-screen case, so the branch above reports the
            // passengers aboard on a later poll, once the engine is running.
            inPickUp = true;
        }
        if (firedNow(dropOffs)) {
            say("drop-off point reached");
            atLastStop = true;
        }
        if (firedNow(gates)) {
            say("city gate: cut-scene");
            // Also keeps the test for the last stop below from firing, since a black animation
            // during the gate's cut-scene is not an arrival.
            atGate = true;
        }
        if (atGate && vehicle->engineRunning) {
            atGate = false;
            say("through the gate, driving on");
        }
        if (!atLastStop && !atGate && active(ui->blackAnimation)) {
            atLastStop = true;
            say("last stop reached");
            mark(AutoplayMoment::lastStop);
        }
        // Victory is logged but does not end the run; that waits for completeGame.
        if (!victory && active(ui->victoryPanel)) {
            victory = true;
            say("victory");
        }
        if (pilot->stuck()) {
            m_failure = "the bus is stuck";
            return true;
        }
        // On its side or its roof the bus drives no more.
        if (bl::Object* bus = driver.bus().get(); bus && bus->up().y < kUprightAtLeast) {
            // The y part of the up axis is the cosine of the lean: 1 upright, 0.5 at 60 degrees,
            // about 0.34 at 70, which ends the run, and negative on the roof.
            m_failure = "the bus rolled over";
            return true;
        }
        // A bus that had to be put back left the road: the autopilot's route is not driveable.
        if (auto* back = driver.bus() ? driver.bus()->get<BackOnRoad>() : nullptr;
            back && (back->puttingBack() || back->putBacks() > 0)) {
            m_failure = "the bus was put back on the road";
            return true;
        }
        // Comes last, so a failure noticed in the same poll as the completion panel wins.
        return active(ui->completeGame);
    };
    // runUntil also returns true when watch stopped on a failure, hence the second test. It works
    // because the steps before this one leave m_failure empty when they succeed.
    if (!runUntil(watch, "the completion") || !m_failure.empty()) return fail(m_failure);

    bl::KeyStore& store = m_session.engine().store();
    say("completed: coins " + std::to_string(SaveRules::coins(store)) + ", " + route.progressKey +
        " " + std::to_string(store.readInt(route.progressKey, 0)));
    mark(AutoplayMoment::completed);
    return 0;
}

// The fuel part is left out when there is no fuel system, so the line also serves outside the open
// world. Fuel is cut to one decimal: 42.25 units and 300 coins give "coins 300, fuel 42.2" or a
// neighbouring rounding.
void Autoplay::sayWallet(const std::string& event) {
    std::string line =
        event + ": coins " + std::to_string(SaveRules::coins(m_session.engine().store()));
    if (AdvancedFuelSystem* fuel = AdvancedFuelSystem::instance.get()) {
        char units[16];
        std::snprintf(units, sizeof units, "%.1f", fuel->GetCurrentFuel());
        line += std::string(", fuel ") + units;
    }
    say(line);
}

// The open world has no completion panel, so the tour ends when the autopilot has finished its
// route and no refuelling is pending. The counts of stops and refuels then decide whether it
// succeeded.
int Autoplay::tourOpenWorld(LevelDriver& driver) {
    sayWallet("engine started");
    std::vector<bl::Handle<OpenStop>> stops;
    std::vector<bl::Handle<FuelStop>> stations;
    for (const auto& root : m_session.engine().activeScene().roots()) {
        collect(*root, stops);
        collect(*root, stations);
    }
    // Uses the parent's name where there is one, because the component may sit on a child of the
    // place it belongs to.
    auto nameOf = [](const bl::Component& c) {
        const bl::Object* place = c.object().parent();
        return place ? place->name() : c.object().name();
    };
    // Runs parallel to stops by index, which is why finished stops are set to null and not erased.
    std::vector<bool> inVisit(stops.size(), false);
    std::vector<std::string> visited;
    int refuels = 0;
    bl::Handle<FuelStop> serving;
    bl::Autopilot* pilot = driver.pilot();
    auto* vehicle = driver.bus()->get<bl::VehicleController>();
    auto watch = [&] {
        for (size_t i = 0; i < stops.size(); ++i) {
            OpenStop* stop = stops[i].get();
            const bool visiting = stop && stop->processing();
            if (visiting && !inVisit[i]) {
                visited.push_back(nameOf(*stop));
                sayWallet(visited.back() + " reached, cut-scene playing");
            }
            // Keeps the visit marked after processing() has turned false, so the next loop can
            // still report the payment. A stop goes from idle to visiting (logged as reached),
            // stays marked while the cut-scene ends, and is cleared once paid; its null handle
            // then never counts as visiting.
            if (!visiting && inVisit[i]) continue;
            inVisit[i] = visiting;
        }
        for (size_t i = 0; i < stops.size(); ++i) {
            // The visit is paid when its cut-scene ends and the bus is handed back.
            if (inVisit[i] && stops[i] && !active(stops[i]->cutScene) && vehicle->engineRunning) {
                sayWallet(nameOf(*stops[i]) + " paid");
                inVisit[i] = false;
                stops[i] = nullptr;
            }
        }
        if (FuelStop* served = serving.get()) {
            // Given back once the refuelling scene is over and the engine runs again.
            if (!active(served->refilPanel) && vehicle->engineRunning) {
                ++refuels;
                sayWallet(nameOf(*served) + ": refuelled with coins");
                serving = nullptr;
            }
        } else {
            for (auto& station : stations) {
                FuelStop* s = station.get();
                if (!s || !active(s->refilPanel)) continue;
                sayWallet(nameOf(*s) + " reached, refill panel open");
                // The failed press has already set m_failure, so returning true ends the wait as a
                // failure.
                if (!pressBound("CashRefillFuel", nullptr, "the refill panel's coin button"))
                    return true;
                // One station is served at a time. While this handle is set the others are not
                // looked at, and the station's own entry is cleared so it is not used again.
                serving = station;
                station = nullptr;
                break;
            }
        }
        if (pilot->stuck()) {
            m_failure = "the bus is stuck";
            return true;
        }
        // Waiting for the pending station lets a refuel at the very end of the route still be
        // counted.
        return pilot->finished() && !serving;
    };
    if (!runUntil(watch, "the end of the tour") || !m_failure.empty()) return fail(m_failure);
    if (visited.size() < 3 || refuels < 1) {
        return fail("the tour ended after " + std::to_string(visited.size()) + " stops and " +
                    std::to_string(refuels) + " refuels, not 3 and 1");
    }
    sayWallet("tour done");
    // The order matters: pressBound finds active buttons only, and no frame runs in between, so
    // the home button must be on the screen as soon as the pause click returns.
    if (!pressBound("Pause", nullptr, "pause button") ||
        !pressBound("Home", nullptr, "home button"))
        return fail(m_failure);
    bl::Engine& engine = m_session.engine();
    // Uses the menu wait because leaving the level is the goal here, and runUntil would report it
    // as trouble.
    if (!runMenuUntil([&] { return engine.activeScene().name() == kMainMenuScene; }, kMenuStepLimit,
                      "main menu after Home")) {
        return fail(m_failure);
    }
    sayWallet("home: back at the main menu");
    return 0;
}

int Autoplay::tourMenu() {
    if (!openGarage()) return fail(m_failure);
    Main_Menu* menu = Main_Menu::instance.get();
    // Both ways round: the previous bus of the first one is the last one.
    const struct {
        int direction;
        const char* step;
    } browse[] = {
        {1, "next"}, {-1, "previous"}, {-1, "previous (wraps)"}, {1, "next (wraps)"}, {1, "next"}};
    // The steps add up to one forward. Starting at bus 0 of 5, the display goes 1, 0, 4, 0, 1, so
    // the purchase below is tried on the bus after the first.
    for (const auto& b : browse) {
        if (!pressBound("ChangePlayerButton", b.direction, "browse button")) return fail(m_failure);
        sayGarage(b.step);
    }
    const int index = menu->busindex;
    // An active buy button is the sign that the bus on display is still for sale; the index is
    // checked first because its price is read next.
    if (index < 0 || index >= static_cast<int>(menu->BusData.size()) || !active(menu->buybtn))
        return fail("the bus on display cannot be bought");
    const int price = menu->BusData[static_cast<size_t>(index)].busPrice;
    bl::KeyStore& store = m_session.engine().store();
    if (SaveRules::coins(store) < price) {
        if (!press(menu->buybtn, "the buy button")) return fail(m_failure);
        // press() only tells that the button took the click, not that anything was bought. The
        // notice is the evidence that the purchase was refused.
        if (!active(menu->notification))
            return fail("a purchase without enough coins went through");
        say("buy refused: not enough coins (" + std::to_string(SaveRules::coins(store)) + " of " +
            std::to_string(price) + ")");
        if (!press(closeButton(menu->notification), "the notice's OK button"))
            return fail(m_failure);
        // Adds exactly the shortfall: with a price of 5000 and 1200 coins it adds 3800, so the
        // second attempt has just enough.
        const int earned = SaveRules::addCoins(store, price - SaveRules::coins(store));
        // The coins went straight into the store and not through the menu, so the menu is called
        // on before the next purchase.
        menu->AssignCoins();
        say("coins earned for the tour: now " + std::to_string(earned));
    }
    if (!press(menu->buybtn, "the buy button")) return fail(m_failure);
    if (!active(menu->selectbtn)) return fail("the purchase did not unlock the bus");
    sayGarage("bought");
    say("coins left " + std::to_string(SaveRules::coins(store)));
    if (!press(menu->selectbtn, "the select button")) return fail(m_failure);
    if (!runMenuUntil([&] { return active(menu->modePanel); }, kMenuStepLimit,
                      "mode choice after the selection")) {
        return fail(m_failure);
    }
    say("selected bus " + std::to_string(CommonInfo::currentPlayer) + " (selectedTractor " +
        std::to_string(store.readInt(Keys::SelectedTractor, 0)) + "); mode choice shown");
    return 0;
}

// The scripted city has its own level screen and controller in place of a LevelHost, so this path
// waits with runFrames and its own trouble test, not runUntil.
int Autoplay::playScripted(int level) {
    if (!openModeChoice()) return fail(m_failure);
    bl::Engine& engine = m_session.engine();
    if (!press(engine.activeScene().find(kScriptedModeButton), "the city story button"))
        return fail(m_failure);
    runFrame(0);
    bl::Object* screenObject = engine.activeScene().find(kScriptedScreen);
    auto* screen = screenObject ? screenObject->get<LevelSelection>() : nullptr;
    if (!screen || !screenObject->activeInHierarchy())
        return fail("the city story button opened no scripted level screen");
    if (level < 0 || level >= static_cast<int>(screen->UnLockbtn.size()))
        return fail("the scripted city has no level " + std::to_string(level));
    if (!press(screen->UnLockbtn[static_cast<size_t>(level)], "the scripted level button"))
        return fail(m_failure);
    say("scripted level " + std::to_string(level + 1) + " chosen");
    if (!runMenuUntil([&] { return engine.activeScene().name() == kScriptedScene; }, kMenuStepLimit,
                      "scripted city scene")) {
        return fail(m_failure);
    }
    runFrame(0);
    City_Mode_Gameplay* city = City_Mode_Gameplay::current.get();
    if (!city) return fail("the scripted city scene has no City_Mode_Gameplay");
    const auto index = static_cast<size_t>(LevelSelection::Level);
    // A negative Level becomes a huge index in the cast and fails the size test. That test must
    // stand before Level_No[index], which would otherwise read outside the list.
    if (LevelSelection::Level != level || index >= city->Level_No.size() || !city->Level_No[index])
        return fail("the scripted city did not start level " + std::to_string(level));
    say("scripted level " + std::to_string(level + 1) + " loaded");

    auto gone = [&]() -> std::string {
        // Compares with the controller found at the start, so a reload that brings a new
        // controller counts as gone just as an empty one does.
        return City_Mode_Gameplay::current.get() == city ? std::string()
                                                         : "the scripted level went away";
    };
    LevelDriver driver([this](std::string_view line) { say(std::string(line)); });
    auto driving = [&] {
        driver.step();
        return driver.driving() || !driver.problem().empty();
    };
    if (!runFrames(driving, gone, "the start button")) return fail(m_failure);
    if (!driver.driving()) return fail(driver.problem());
    bl::Autopilot* pilot = driver.pilot();
    bool closing = false;
    auto finished = [&] {
        // The size test allows a level without an end scene. The flag limits the log line to the
        // first sighting; the run itself goes on until the end panel.
        if (!closing && index < city->End_Scene.size() && active(city->End_Scene[index])) {
            closing = true;
            say("finish reached: closing");
        }
        if (pilot->stuck()) {
            m_failure = "the bus is stuck";
            return true;
        }
        return city->Canvase_Panel.size() > 1 && active(city->Canvase_Panel[1]);
    };
    if (!runFrames(finished, gone, "the end panel") || !m_failure.empty()) return fail(m_failure);
    say("end panel shown");
    if (!pressBound("Next", nullptr, "next button")) return fail(m_failure);
    // The level counts from 0: with 10 levels, index 9 is the last and leads to the start scene,
    // while index 8 reloads the scripted scene.
    const bool last = level + 1 >= static_cast<int>(city->Level_No.size());
    const std::string_view expected = last ? kStartScene : kScriptedScene;
    auto* loader = engine.system<bl::SceneLoader>();
    // The last level leaves the scripted city; the others reload it with the next level.
    if (!runMenuUntil(
            [&] {
                // The scene name alone is not enough, as a reload ends in a scene of the same name
                // and the test would hold at once. The old controller must be gone and no scene
                // swap may be pending; without a loader the swap test is skipped.
                return City_Mode_Gameplay::current.get() != city &&
                       (!loader || !loader->swapPending()) &&
                       engine.activeScene().name() == expected;
            },
            kMenuStepLimit, last ? "start scene after the last level" : "next level")) {
        return fail(m_failure);
    }
    bl::KeyStore& store = engine.store();
    say(std::string(last ? "left the scripted city" : "next scripted level loaded") + ": Level " +
        std::to_string(LevelSelection::Level) + ", UnlockLevel1 " +
        std::to_string(store.readInt(Keys::scriptedLevelUnlocked(1), 0)));
    return 0;
}

}  // namespace busline
