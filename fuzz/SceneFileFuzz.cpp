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

constexpr const char* kScene = "scenes/fuzzed.json";

// The loader reads scene files only from inside its content folder, so the game's content is
// copied to a folder of the fuzzer's own and each input is written there as one more scene.
struct Game {
    Game() {
        std::string pattern = (fs::temp_directory_path() / "busline-fuzz-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        content = pattern;
        fs::copy(BUSLINE_CONTENT_DIR, content, fs::copy_options::recursive);
        registry = &engine.addSystem(std::make_unique<bl::Registry>());
        busline::registerGameClasses(*registry);
        loader = &engine.addSystem(std::make_unique<bl::SceneLoader>(engine, *registry, content));
    }
    ~Game() {
        std::error_code ignored;
        fs::remove_all(content, ignored);
    }
    fs::path content;
    bl::Engine engine;
    bl::Registry* registry = nullptr;
    bl::SceneLoader* loader = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    std::ofstream(game.content / kScene, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    auto scene = game.loader->read(kScene, "Fuzzed", -1, error);
    if (!scene && error.empty()) abort();  // a refusal always says why
    return 0;
}
