#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneReader.h"
#include "startup/GameClasses.h"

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
BENCHMARK(BM_SceneParse)->Arg(20000)->Arg(90000)->Unit(benchmark::kMillisecond)->Iterations(2);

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
BENCHMARK(BM_SceneBuild)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The game's engine, its classes and its content, as a session has them.
struct Game {
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::SceneLoader& loader =
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, BUSLINE_CONTENT_DIR));
    Game() {
        busline::registerGameClasses(registry);
        loader.readBuildList();
    }
};

// A scene of the build from its file to its objects, not yet live: reading the file, the
// document, every object and component with its fields. (Destroying the scene is left out.)
void BM_BuildListSceneLoad(benchmark::State& state, const std::string& file) {
    Game game;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<bl::Scene> scene = game.loader.read(file, "bench", -1, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// The text of a scene of the build into its document, and nothing more.
void BM_BuildListSceneParse(benchmark::State& state, const std::string& file) {
    std::string text, error;
    if (!bl::SceneReader::readFile(std::filesystem::path(BUSLINE_CONTENT_DIR) / file, text,
                                   error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        std::optional<bl::Json> document = bl::SceneReader::parse(text, error);
        if (!document) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A template placed in the live scene, as a mode places its town: its file read, built, then
// brought up with its components' creation hooks. (Destroying it is left out.)
void BM_TemplateInstantiate(benchmark::State& state, const std::string& path) {
    Game game;
    for (auto _ : state) {
        bl::SceneLoader loader(game.engine, game.registry, BUSLINE_CONTENT_DIR);
        bl::Object* root = loader.instantiate(path);
        if (!root) {
            state.SkipWithError("the template could not be placed");
            break;
        }
        state.PauseTiming();
        root->destroy();
        game.engine.runFrame(0);
        state.ResumeTiming();
    }
}

// One benchmark a scene of the build list and a template of resources/, named after them.
const bool kRegistered = [] {
    Game game;
    for (const bl::BuildEntry& entry : game.loader.buildList()) {
        if (entry.file.empty()) continue;
        benchmark::RegisterBenchmark(("BM_BuildListSceneLoad/" + entry.name).c_str(),
                                     BM_BuildListSceneLoad, entry.file)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BuildListSceneParse/" + entry.name).c_str(),
                                     BM_BuildListSceneParse, entry.file)
            ->Unit(benchmark::kMillisecond);
    }
    const std::filesystem::path resources =
        std::filesystem::path(BUSLINE_CONTENT_DIR) / "resources";
    for (const auto& item : std::filesystem::recursive_directory_iterator(resources)) {
        if (item.path().extension() != ".json") continue;
        const std::string path =
            item.path().lexically_relative(resources).replace_extension().generic_string();
        benchmark::RegisterBenchmark(("BM_TemplateInstantiate/" + path).c_str(),
                                     BM_TemplateInstantiate, path)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
