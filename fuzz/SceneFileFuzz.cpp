// Reads arbitrary bytes as a scene file through the loader, templates and class tables
// included: it must refuse what it cannot use with a reason, and never crash or hang.

#include <unistd.h>

#include <stdlib.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "startup/GameClasses.h"

namespace {

namespace fs = std::filesystem;

struct Game {
    Game() {
        registry = &engine.addSystem(std::make_unique<bl::Registry>());
        busline::registerGameClasses(*registry);
        loader = &engine.addSystem(
            std::make_unique<bl::SceneLoader>(engine, *registry, BUSLINE_CONTENT_DIR));
        std::string pattern = (fs::temp_directory_path() / "busline-fuzz-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        file = fs::path(pattern) / "scene.json";
    }
    ~Game() {
        std::error_code ignored;
        fs::remove_all(file.parent_path(), ignored);
    }
    bl::Engine engine;
    bl::Registry* registry = nullptr;
    bl::SceneLoader* loader = nullptr;
    fs::path file;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    std::ofstream(game.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    auto scene = game.loader->read(game.file, "Fuzzed", -1, error);
    if (!scene && error.empty()) abort();  // a refusal always says why
    return 0;
}
