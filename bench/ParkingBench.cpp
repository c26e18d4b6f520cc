#include <benchmark/benchmark.h>

#include <sstream>

#include "app/headless/Autoplay.h"
#include "app/headless/GameSession.h"
#include "hud/UiManager.h"
#include "modes/ParkingManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "state/CommonInfo.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kParkingIndex = 5;

busline::SessionSettings settings() { return {":memory:", BUSLINE_CONTENT_DIR, nullptr}; }

// One frame of the slalom while the bus weaves through the cones on the autopilot: physics
// against the obstacles, the bay's trigger, the bus, the timer and the level's sequences.
void BM_ParkingFrame(benchmark::State& state) {
    busline::CommonInfo::currentLevel = 4;
    busline::GameSession session(settings());
    session.start(busline::SceneRef::byIndex(kParkingIndex));
    auto* ui = busline::UiManager::instance.get();
    auto* parking = busline::ParkingManager::instance.get();
    ui->skipButton->get<bl::Button>()->click();
    parking->EngineStartBtn();
    bl::Engine& engine = session.engine();
    for (int i = 0; i < 100; ++i)
        engine.runFrame(kFrame);
    auto* pilot = bl::Registry::attach<bl::Autopilot>(*parking->player);
    pilot->path = parking->parkingModeLevelInfo[4].level->child("Route")->handle();
    pilot->active = true;
    for (auto _ : state)
        engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
// Fifteen seconds of the slalom: the bus is still between the cones all through.
BENCHMARK(BM_ParkingFrame)->Iterations(450)->Unit(benchmark::kMicrosecond);

// Parking level 1 from the main menu to the completion panel, as `--autoplay parking 0`.
void BM_AutoplayParkingLevel1(benchmark::State& state) {
    for (auto _ : state) {
        busline::GameSession session(settings());
        std::ostringstream out;
        if (busline::Autoplay(session, out, kFrame).playLevel("parking", 0) != 0) {
            state.SkipWithError("the level did not complete");
        }
    }
}
BENCHMARK(BM_AutoplayParkingLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
