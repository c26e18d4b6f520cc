#include "app/headless/SceneSwitch.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace busline {

namespace {

// Counts scene swaps, so a load can be seen to have taken effect.
class SwapCounter : public bl::EngineSystem {
public:
    explicit SwapCounter(bl::Engine&) {}
    void sceneUnloading(bl::Scene&) override { ++swaps; }
    uint64_t swaps = 0;
};

// A deferred swap happens at the end of the next frame; a few frames leave room for a loader
// that takes longer, without hanging on one that never swaps.
constexpr int kMaxFramesToSwap = 8;

std::string errorsSince(const bl::Log& log, size_t from) {
    std::string out;
    const auto& lines = log.lines();
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].level == bl::LogLevel::Error) out += (out.empty() ? "" : "; ") + lines[i].text;
    }
    return out.empty() ? "see the log" : out;
}

}  // namespace

std::string switchScene(bl::Engine& engine, bl::SceneLoader& loader, const SceneRef& scene) {
    const bl::BuildEntry* entry =
        scene.index ? loader.entry(*scene.index) : loader.entry(scene.name);
    if (!entry) {
        return (scene.index ? "no scene with build index " : "no scene named '") + scene.text() +
               (scene.index ? "" : "'") + " in the build list";
    }
    const std::string named = entry->name + " (build index " + std::to_string(entry->index) + ")";
    if (entry->file.empty()) return "the scene " + named + " has no file yet";

    SwapCounter& counter = engine.need<SwapCounter>();
    const uint64_t before = counter.swaps;
    const size_t logFrom = engine.log().lines().size();
    bool requested = scene.index ? loader.load(*scene.index) : loader.load(scene.name);
    if (!requested)
        return "the scene " + named + " could not be loaded: " + errorsSince(engine.log(), logFrom);
    for (int i = 0; counter.swaps == before && i < kMaxFramesToSwap; ++i)
        engine.runFrame(0);
    if (counter.swaps == before) {
        return "the scene " + named +
               " did not become active: " + errorsSince(engine.log(), logFrom);
    }
    engine.runFrame(0);
    return {};
}

}  // namespace busline
