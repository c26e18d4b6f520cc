/*
 * Writes a throwaway content folder with a build list and one small scene file per name, and
 * deletes it when the object goes away.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace busline::testing {

// A content folder holding a build list of empty scenes with these names, indexed in order;
// removed again when the test program ends.
class TinyBuild {
public:
    explicit TinyBuild(const std::vector<std::string>& names) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "busline-build-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer, so it needs a writable string and
        // not a literal.
        m_root = mkdtemp(pattern.data());
        // Has to come first, since opening a file for writing does not create its folder.
        fs::create_directories(m_root / "scenes");
        std::ofstream build(m_root / "build.json");
        build << R"({"scenes": [)";
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string file = "scenes/" + std::to_string(i) + ".json";
            // Names go into the JSON without escaping, so they must not hold quotes or
            // backslashes.
            build << (i ? ", " : "") << R"({"index": )" << i << R"(, "name": ")" << names[i]
                  << R"(", "file": ")" << file << R"("})";
            std::ofstream(m_root / file) << R"({"objects": [{"name": ")" << names[i] << R"("}]})";
        }
        build << "]}";
    }
    ~TinyBuild() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(m_root, ec);
    }
    // A copy would delete the same folder a second time.
    TinyBuild(const TinyBuild&) = delete;
    TinyBuild& operator=(const TinyBuild&) = delete;

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

}  // namespace busline::testing
