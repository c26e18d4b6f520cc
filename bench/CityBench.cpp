#include <benchmark/benchmark.h>

#include <sstream>

#include "app/headless/Autoplay.h"
#include "app/headless/GameSession.h"
#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"
#include "state/CommonInfo.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kCityIndex = 4;

busline::SessionSettings settings() { return {":memory:", BUSLINE_CONTENT_DIR, nullptr}; }

// One frame of city level 1 while the bus drives its route on the autopilot and the traffic
// runs: physics, triggers, the bus, the cars, the timer and every sequence of the level.
void BM_CityFrameWithTraffic(benchmark::State& state) {
    busline::CommonInfo::currentLevel = 0;
    busline::GameSession session(settings());
    session.start(busline::SceneRef::byIndex(kCityIndex));
    auto* ui = busline::UiManager::instance.get();
    auto* city = busline::GameManager::instance.get();
    ui->skipButton->get<bl::Button>()->click();
    ui->engStartBtn->get<bl::Button>()->click();
    bl::Engine& engine = session.engine();
    for (int i = 0; i < 100; ++i)
        engine.runFrame(kFrame);
    auto* pilot = bl::Registry::attach<bl::Autopilot>(*city->player);
    pilot->path = city->cityModeLevelInfo[0].level->child("Route")->handle();
    pilot->active = true;
    for (auto _ : state)
        engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
// A minute of driving: the level is still under way all through.
BENCHMARK(BM_CityFrameWithTraffic)->Iterations(1800)->Unit(benchmark::kMicrosecond);

// City level 1 from its load to the completion panel, as `--autoplay city 0` plays it.
void BM_AutoplayCityLevel1(benchmark::State& state) {
    for (auto _ : state) {
        busline::GameSession session(settings());
        std::ostringstream out;
        if (busline::Autoplay(session, out, kFrame).playLevel("city", 0) != 0) {
            state.SkipWithError("the level did not complete");
        }
    }
}
BENCHMARK(BM_AutoplayCityLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
