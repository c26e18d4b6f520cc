// Reads arbitrary bytes as a binary glTF model: the reader must refuse what it cannot draw with
// a reason, and never crash, wrap a bounds check round or ask for absurd memory.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    busline::ModelData model;
    std::string error;
    if (!busline::ModelLoader::loadFromMemory(bytes, "fuzzed.glb", model, error) && error.empty())
        abort();  // a refusal always says why
    return 0;
}
