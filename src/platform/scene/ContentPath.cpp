/*
 * Judges a path from content first by its spelling alone, then by where it lands on disk once
 * links are followed; a file comes back only when both agree. The spelling check touches no disk,
 * so it can also run by itself. Separately, a content folder is chosen from candidates by looking
 * for a build list that names scenes. Failures come back as text for the caller to report, not as
 * log lines.
 */
#include "platform/scene/ContentPath.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace bl {

namespace fs = std::filesystem;

ContentPath::ContentPath(fs::path root) : m_root(std::move(root)) {}

std::string ContentPath::refuse(std::string_view relative) {
    const std::string quoted = "'" + std::string(relative) + "'";
    if (relative.empty()) return "the path is empty";
    if (relative.find('\0') != std::string_view::npos) {
        return "the path " + quoted + " contains a NUL character";
    }
    if (relative.find('\\') != std::string_view::npos) {
        return "the path " + quoted + " contains a backslash; paths use '/'";
    }
    if (relative.front() == '/') return "the path " + quoted + " is absolute";
    // Compares whole pieces between slashes: "a/../b" is refused at its second piece, while "a..b"
    // is a single piece and passes.
    for (size_t at = 0; at <= relative.size();) {
        size_t slash = relative.find('/', at);
        if (slash == std::string_view::npos) slash = relative.size();
        if (relative.substr(at, slash - at) == "..") {
            return "the path " + quoted + " climbs out with '..'";
        }
        at = slash + 1;
    }
    return {};
}

std::optional<fs::path> ContentPath::resolve(std::string_view relative, std::string& error) const {
    error = refuse(relative);
    if (!error.empty()) return std::nullopt;
    std::error_code ec;
    // The root is made canonical too; otherwise a link in the root's own path would make every
    // file below it seem to lie outside.
    const fs::path root = fs::canonical(m_root, ec);
    if (ec) {
        error = "the content folder '" + m_root.string() + "' cannot be opened";
        return std::nullopt;
    }
    const std::string quoted = "'" + std::string(relative) + "'";
    // Follows links and needs the file to exist, so a missing file already ends here.
    const fs::path real = fs::canonical(root / fs::path(relative), ec);
    if (ec) {
        error = "there is no file " + quoted + " in the content folder";
        return std::nullopt;
    }
    // The spelling stayed inside, but a symbolic link on the way may not have.
    if (std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end()) {
        error = "the path " + quoted + " leads outside the content folder";
        return std::nullopt;
    }
    if (!fs::is_regular_file(real, ec)) {
        error = quoted + " is not a file";
        return std::nullopt;
    }
    return real;
}

namespace {

// Why the folder cannot serve as the content folder; empty when its build list reads.
std::string lacks(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "no such folder";
    std::ifstream in(folder / "build.json");
    if (!in) return "no build.json";
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) return "build.json is not JSON";
    const auto scenes = document.is_object() ? document.find("scenes") : document.end();
    if (!document.is_object() || scenes == document.end() || !scenes->is_array() ||
        scenes->empty()) {
        return "build.json lists no scenes";
    }
    return {};
}

}  // namespace

std::optional<fs::path> ContentPath::find(const std::vector<fs::path>& folders,
                                          std::string& error) {
    // Grows by one line per rejected folder and is cleared as soon as one serves.
    error = "no content folder holds a build list with scenes; looked in:";
    for (const fs::path& folder : folders) {
        const std::string why = lacks(folder);
        if (why.empty()) {
            error.clear();
            // Tidies the spelling only; links in the folder's path are followed later, at each
            // resolve.
            return folder.lexically_normal();
        }
        error += "\n  " + folder.string() + " (" + why + ")";
    }
    if (folders.empty()) error += " nowhere";
    return std::nullopt;
}

}  // namespace bl
