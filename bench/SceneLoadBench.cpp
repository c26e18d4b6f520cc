#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneReader.h"

namespace {

// A scene of `count` small objects, each with a name and a position, as a town file has them.
std::string sceneOf(int count) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",\n";
        text += "{\"name\": \"o" + std::to_string(i) + "\", \"position\": [" +
                std::to_string(i % 100) + ", 0, " + std::to_string(i / 100) + "]}";
    }
    return text + "]}";
}

// A scene whose one component holds `count` small records in a field, as a long route's
// waypoints would be written: objects that are values, not scene objects.
std::string recordsOf(int count) {
    std::string text =
        "{\"objects\": [{\"name\": \"route\", \"components\": [{\"type\": \"Waypoints\", "
        "\"fields\": {\"points\": [";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",\n";
        text += "{\"x\": " + std::to_string(i % 100) + ", \"z\": " + std::to_string(i / 100) + "}";
    }
    return text + "]}}]}]}";
}

// Reading a scene file's text into a document, with the nesting and size checks it passes.
void BM_SceneParse(benchmark::State& state) {
    const std::string text = recordsOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto document = bl::SceneReader::parse(text, error);
        if (!document) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneParse)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole load: text to document to objects in a scene.
void BM_SceneBuild(benchmark::State& state) {
    const std::string text = sceneOf(static_cast<int>(state.range(0)));
    bl::Engine engine;
    bl::Registry registry;
    const bl::SceneReader reader(registry, nullptr);
    for (auto _ : state) {
        std::string error;
        auto document = bl::SceneReader::parse(text, error);
        if (!document) {
            state.SkipWithError(error.c_str());
            break;
        }
        bl::Scene scene(engine, "bench", 0);
        auto built = reader.buildScene(*document, scene);
        if (!built.error.empty()) state.SkipWithError(built.error.c_str());
    }
}
BENCHMARK(BM_SceneBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
