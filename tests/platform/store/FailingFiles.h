#pragma once

#include <string>

namespace bl::test {

// A file layer under SQLite that can fail the way a player's machine does, for the store's
// tests: while installed it is the default, passing everything through to the real one except
// what it is told to fail. Works the same whoever runs the tests, root included.
class FailingFiles {
public:
    FailingFiles();
    ~FailingFiles();
    FailingFiles(const FailingFiles&) = delete;
    FailingFiles& operator=(const FailingFiles&) = delete;

    // Every write or growth of a file fails as on a full disk; reads go on. Said as an I/O
    // error, the failure comes as SQLite's "disk I/O error", as a full disk gives it when the
    // file or its shared index grows.
    void setDiskFull(bool full, bool saidAsIoError = false);
    // Save files are opened as on a read-only file system.
    void setReadOnly(bool readOnly);
    // Opening the database itself fails with an I/O error.
    void setOpenFails(bool fails);

    int refusedWrites() const;
};

}  // namespace bl::test
