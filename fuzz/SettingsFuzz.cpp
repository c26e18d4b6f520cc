// Starts the game on arbitrary bytes as its settings file and as the value of one command-line
// setting: every problem is reported and the game starts; nothing crashes or runs out of stack.

#include <stdlib.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless/GameSession.h"

namespace {

namespace fs = std::filesystem;

// The game's content copied to a folder of the fuzzer's own, whose settings file each input
// replaces.
struct Content {
    Content() {
        std::string pattern = (fs::temp_directory_path() / "busline-fuzz-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        path = pattern;
        fs::copy(BUSLINE_CONTENT_DIR, path, fs::copy_options::recursive);
    }
    ~Content() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Content content;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(content.path / "settings.json", std::ios::binary | std::ios::trunc) << text;
    busline::SessionSettings settings{":memory:", content.path, nullptr, {"ads.failing=" + text},
                                      {},         false};
    busline::GameSession session(settings);
    return 0;
}
