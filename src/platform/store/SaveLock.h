#pragma once

#include <filesystem>
#include <string>

namespace bl {

// Holds a save file for one copy of the game: an advisory lock on the file itself, which ends
// with the process however it ends. The descriptor stays open for as long as the save is in use,
// because closing any descriptor of the file would drop SQLite's own locks on it.
class SaveLock {
public:
    enum class Outcome { Held, InUse, NotAFile, Failed };

    SaveLock() = default;
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock on the file, creating it empty when missing. Anything at the path that is
    // not a regular file is never opened for writing, never created over and never locked.
    // `what` is the kind of thing found (NotAFile) or the system's reason (Failed).
    Outcome take(const std::filesystem::path& file, std::string& what);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace bl
