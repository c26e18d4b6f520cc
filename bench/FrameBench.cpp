#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"

namespace {

constexpr int kSequences = 1000;
constexpr double kFrame = 1.0 / 60;

// A component whose only behaviour is one endless timed sequence, as blinking lights, timers and
// countdowns have: wait, then a little work.
class Blinker : public bl::Component {
public:
    bool everyFrame = false;

    void onFirstFrame() override { start(everyFrame ? eachFrame() : everyTenth()); }

    bl::Sequence everyTenth() {
        for (;;) {
            co_await bl::seconds(0.1);
            step();
        }
    }
    bl::Sequence eachFrame() {
        for (;;) {
            co_await bl::nextFrame();
            step();
        }
    }

    void step() {
        ++steps;
        glow = glow * 0.9f + 0.1f;
    }

    int steps = 0;
    float glow = 0;
};

void runFrames(benchmark::State& state, bool everyFrame) {
    bl::Engine engine;
    engine.setVirtualClock(true);
    std::vector<Blinker*> blinkers;
    for (int i = 0; i < kSequences; ++i) {
        Blinker* b = engine.activeScene().create("Blinker " + std::to_string(i))->add<Blinker>();
        b->everyFrame = everyFrame;
        blinkers.push_back(b);
    }
    // The first frame starts every sequence.
    engine.runFrame(0);
    for (auto _ : state)
        engine.runFrame(kFrame);

    long steps = 0;
    for (const Blinker* b : blinkers)
        steps += b->steps;
    if (engine.scheduler().runningCount() != static_cast<size_t>(kSequences)) {
        state.SkipWithError("sequences stopped running");
    }
    state.counters["steps/frame"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}

// One frame of 1/60 s with 1,000 sequences each waiting 0.1 game seconds between steps.
void BM_FrameThousandSequences(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_FrameThousandSequences)->Unit(benchmark::kMicrosecond);

// The same with each sequence waiting one frame, so all 1,000 resume every frame.
void BM_FrameThousandSequencesEachFrame(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_FrameThousandSequencesEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
