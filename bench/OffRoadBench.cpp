#include <benchmark/benchmark.h>

#include <sstream>

#include "app/headless/Autoplay.h"
#include "app/headless/GameSession.h"
#include "hud/UiManager.h"
#include "modes/GameManagerOffRoad.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "state/CommonInfo.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kOffRoadIndex = 6;

busline::SessionSettings settings() { return {":memory:", BUSLINE_CONTENT_DIR, nullptr}; }

// Reading the off-road scene and its "Terrain" template, the terrain's grid with it, up to the
// first frame.
void BM_OffRoadSceneLoad(benchmark::State& state) {
    busline::CommonInfo::currentLevel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        busline::GameSession session(settings());
        state.ResumeTiming();
        session.start(busline::SceneRef::byIndex(kOffRoadIndex));
        session.engine().runFrame(kFrame);
    }
}
BENCHMARK(BM_OffRoadSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of level 3 on the forest track while the autopilot drives: wheel rays on the
// heightfield, the points' triggers, the fail zones, the timer and the guide.
void BM_OffRoadFrame(benchmark::State& state) {
    busline::CommonInfo::currentLevel = 2;
    busline::GameSession session(settings());
    session.start(busline::SceneRef::byIndex(kOffRoadIndex));
    auto* ui = busline::UiManager::instance.get();
    auto* offRoad = busline::GameManagerOffRoad::instance.get();
    ui->skipButton->get<bl::Button>()->click();
    offRoad->EngineStart();
    bl::Engine& engine = session.engine();
    for (int i = 0; i < 100; ++i)
        engine.runFrame(kFrame);
    auto* pilot = bl::Registry::attach<bl::Autopilot>(*offRoad->player);
    pilot->path = offRoad->offRoadLevelInfo[2].level->child("Route")->handle();
    pilot->active = true;
    for (auto _ : state)
        engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
// Ten seconds of driving before the pick-up.
BENCHMARK(BM_OffRoadFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Off-road level 1 from the main menu to the completion panel, as `--autoplay offroad 0`.
void BM_AutoplayOffRoadLevel1(benchmark::State& state) {
    for (auto _ : state) {
        busline::GameSession session(settings());
        std::ostringstream out;
        if (busline::Autoplay(session, out, kFrame).playLevel("offroad", 0) != 0) {
            state.SkipWithError("the level did not complete");
        }
    }
}
BENCHMARK(BM_AutoplayOffRoadLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
