#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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

// The steps the components took, a frame on average, as the benchmark's counter.
template <class T>
void countSteps(benchmark::State& state, const std::vector<T*>& components) {
    long steps = 0;
    for (const T* c : components)
        steps += c->steps;
    state.counters["steps/frame"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}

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

    if (engine.scheduler().runningCount() != static_cast<size_t>(kSequences)) {
        state.SkipWithError("sequences stopped running");
    }
    countSteps(state, blinkers);
}

// One frame of 1/60 s with 1,000 sequences each waiting 0.1 game seconds between steps.
void BM_FrameThousandSequences(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_FrameThousandSequences)->Unit(benchmark::kMicrosecond);

// The same with each sequence waiting one frame, so all 1,000 resume every frame.
void BM_FrameThousandSequencesEachFrame(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_FrameThousandSequencesEachFrame)->Unit(benchmark::kMicrosecond);

// A component with a frame hook and a sequence looping on a 0.02 s wait, as a prop's lights and a
// walker's steps have.
class Ticker : public bl::Component {
public:
    void onFirstFrame() override { start(loop()); }
    void onFrame() override { glow = glow * 0.99f + 0.01f; }

    bl::Sequence loop() {
        for (;;) {
            co_await bl::seconds(0.02);
            ++steps;
        }
    }

    int steps = 0;
    float glow = 0;
};

// Frames of 1/60 s with `count` tickers: every frame hook runs, and each ticker's 0.02 s wait
// ends every second frame.
void BM_FrameTimedComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bl::Engine engine;
    engine.setVirtualClock(true);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i)
        tickers.push_back(
            engine.activeScene().create("Ticker " + std::to_string(i))->add<Ticker>());
    engine.runFrame(0);
    for (auto _ : state)
        engine.runFrame(kFrame);
    countSteps(state, tickers);
}
BENCHMARK(BM_FrameTimedComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor beside it: the same virtual calls from a bare loop, a frame call on each and a step
// on each whose 0.02 s have passed, with no engine around them.
class BareTicker {
public:
    virtual ~BareTicker() = default;
    virtual void onFrame() { glow = glow * 0.99f + 0.01f; }
    virtual void step() { ++steps; }

    double due = 0.02;
    int steps = 0;
    float glow = 0;
};

void BM_FrameTimedComponentsBareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<BareTicker>> tickers;
    for (int i = 0; i < state.range(0); ++i)
        tickers.push_back(std::make_unique<BareTicker>());
    double now = 0;
    for (auto _ : state) {
        now += kFrame;
        for (auto& t : tickers)
            t->onFrame();
        for (auto& t : tickers) {
            if (t->due <= now + 1e-6) {
                t->due += 0.02;
                t->step();
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameTimedComponentsBareLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
