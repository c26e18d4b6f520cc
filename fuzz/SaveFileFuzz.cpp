// Opens arbitrary bytes as a save file: the store must load it, or set it aside and start a
// fresh one, or say why it cannot; it never crashes, and what it then writes reads back.

#include <stdlib.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/SqliteKeyStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of the fuzzer's own for the save, removed when the fuzzer ends.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "busline-fuzz-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& folder() {
    static const Folder made;
    return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = folder() / "save.db";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored))
        fs::remove(entry.path(), ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    bool kept = false;
    {
        auto opened = bl::SqliteKeyStore::open(file);
        for (const std::string& key : opened.store->keys()) {
            if (!opened.store->describe(key)) abort();  // every listed key has a value
        }
        const bool saved = opened.store->writeInt("TotalCash", 1200);
        if (opened.store->readInt("TotalCash", 0) != 1200) abort();
        opened.store->flush();
        if (!saved && opened.problem.empty() && opened.store->saveNotice().empty()) abort();
        kept = opened.store->allSaved();
    }
    // A write the store said it saved is there for the next session.
    auto reopened = bl::SqliteKeyStore::open(file);
    if (kept && reopened.problem.empty() && reopened.store->readInt("TotalCash", 0) != 1200) {
        abort();
    }
    return 0;
}
