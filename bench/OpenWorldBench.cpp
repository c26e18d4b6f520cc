#include <benchmark/benchmark.h>

#include "app/headless/GameSession.h"
#include "hud/UiManager.h"
#include "modes/OpenWorldManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "state/CommonInfo.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kCityIndex = 4;
constexpr int kOpenWorldIndex = 7;

busline::SessionSettings settings() { return {":memory:", BUSLINE_CONTENT_DIR, nullptr}; }

// A scene's whole load by build index, its templates with it, to the first frame's start: every
// scene of the build list (the off-road run has no file), the open world beside the city it grows
// from.
void BM_LevelSceneLoad(benchmark::State& state) {
    busline::CommonInfo::currentLevel = 0;
    busline::GameSession session(settings());
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string error = session.start(busline::SceneRef::byIndex(index));
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_LevelSceneLoad)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(kCityIndex)
    ->Arg(5)
    ->Arg(kOpenWorldIndex)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// One frame of the open world from its first start point while the bus tours the town on the
// autopilot and the traffic runs on the town's ring and the highway.
void BM_OpenWorldFrameWithTraffic(benchmark::State& state) {
    busline::CommonInfo::currentLevel = 0;
    busline::GameSession session(settings());
    session.start(busline::SceneRef::byIndex(kOpenWorldIndex));
    auto* ui = busline::UiManager::instance.get();
    auto* world = busline::OpenWorldManager::instance.get();
    ui->skipButton->get<bl::Button>()->click();
    world->EngineStartButton();
    bl::Engine& engine = session.engine();
    for (int i = 0; i < 100; ++i)
        engine.runFrame(kFrame);
    auto* pilot = bl::Registry::attach<bl::Autopilot>(*world->player);
    pilot->path = world->openWorldLevelInFo[0].level->child("Route")->handle();
    pilot->active = true;
    for (auto _ : state)
        engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
// A minute of driving, its stops included.
BENCHMARK(BM_OpenWorldFrameWithTraffic)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
