#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// Turns the paths that content names (build list files, template names) into files inside the
// content folder. Anything that could reach outside it is refused: absolute paths, "..",
// backslashes, NUL bytes, and symbolic links that lead out.
class ContentPath {
public:
    explicit ContentPath(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }

    // The regular file at this path under the content folder, or nothing with the reason.
    std::optional<std::filesystem::path> resolve(std::string_view relative,
                                                 std::string& error) const;

    // Why a path written in content may not be used, judged by its spelling alone; empty when
    // it may.
    static std::string refuse(std::string_view relative);

    // The first of these folders that holds a readable build list (build.json with a list of
    // scenes); nothing when none does, with the folders looked in and what each lacked.
    static std::optional<std::filesystem::path> find(
        const std::vector<std::filesystem::path>& folders, std::string& error);

private:
    std::filesystem::path m_root;
};

}  // namespace bl
