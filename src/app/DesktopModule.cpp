#include "app/DesktopModule.h"

#include <dlfcn.h>

#include <ostream>
#include <string>

namespace busline {

std::vector<std::filesystem::path> DesktopModule::folders(
    const std::filesystem::path& executableFolder) {
    return {executableFolder, executableFolder / ".." / "lib" / "games" / "busline"};
}

int DesktopModule::run(const std::filesystem::path& executableFolder, const Options& options,
                       std::ostream& out, std::ostream& err, DesktopFront front) {
    std::string tried;
    for (const auto& folder : folders(executableFolder)) {
        const std::filesystem::path file = folder / kFileName;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            tried += (tried.empty() ? "" : ", ") + file.string();
            continue;
        }
        // Every symbol is bound now, so a module that does not match the executable fails
        // here with a name rather than in the middle of a frame. It stays loaded until exit:
        // SDL and the GL driver clean up after themselves then.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            err << "busline: cannot open the window's module: " << dlerror() << '\n';
            return 1;
        }
        auto entry = reinterpret_cast<DesktopRun>(dlsym(module, kDesktopRunSymbol));
        if (!entry) {
            err << "busline: " << file.string() << " is not the window's module: " << dlerror()
                << '\n';
            return 1;
        }
        return entry(options, out, err, front);
    }
    err << "busline: the window's module is missing (looked for " << tried << ")\n";
    return 1;
}

}  // namespace busline
