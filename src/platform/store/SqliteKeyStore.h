#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/store/KeyStore.h"
#include "platform/store/MemoryKeyStore.h"
#include "platform/store/SaveLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bl {

// The saved game: one SQLite file in WAL mode where each write is committed as it is made, so a
// crash never loses a write that returned. Every value is also kept in memory: reads never touch
// the file, and a write the file refuses (a full disk, another program holding it) is still seen
// by later reads, is said at once, and is tried again at the next write and at each flush.
class SqliteKeyStore : public KeyStore {
public:
    // Hears one sentence for each write the file refused, and when the file takes them again.
    using Report = std::function<void(const std::string&)>;

    struct Opened {
        std::unique_ptr<SqliteKeyStore> store;  // always set, even when no file can be used
        std::string problem;                    // empty when all went well
        // The game must not start on this save: another copy holds it, or what is at the path
        // is not a file. problem says which; nothing at the path was touched.
        bool refused = false;
        std::vector<std::string> warnings;  // rows that were ignored, one sentence each
    };
    // Opens the store at file, creating it and its folder when missing, and holds it for this
    // process. A file SQLite finds damaged, or one that is not one of our saves, is moved aside
    // under a new name and a fresh one is started. A file that is intact but cannot be written
    // now (read-only, a full disk, an I/O error) stays where it is and is loaded for reading;
    // writes are then kept in memory and tried again at each flush.
    static Opened open(const std::filesystem::path& file, Report report = {});
    // $XDG_DATA_HOME/busline/save.db, or ~/.local/share/busline/save.db without it.
    static std::filesystem::path defaultSavePath();
    // How long a write waits for another program's short transaction before it counts as refused.
    static constexpr int kBusyTimeoutMs = 250;

    ~SqliteKeyStore() override;
    SqliteKeyStore(const SqliteKeyStore&) = delete;
    SqliteKeyStore& operator=(const SqliteKeyStore&) = delete;

    int readInt(const std::string& key, int fallback) const override;
    float readFloat(const std::string& key) const override;
    bool writeInt(const std::string& key, int value) override;
    bool writeFloat(const std::string& key, float value) override;
    bool writeText(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) const override;
    // Saves what earlier writes could not (reopening the file for writing when it was not
    // writable), then checkpoints the log into the file and syncs it.
    void flush() override;
    std::string saveNotice() const override;
    bool allSaved() const override { return m_unsaved.empty(); }
    std::optional<Entry> describe(const std::string& key) const override;
    std::vector<std::string> keys() const override;

    // Keys whose latest value is not in the file yet.
    const std::set<std::string>& unsaved() const { return m_unsaved; }
    // Why the file refused the latest write or flush ("the disk is full"); empty once it takes
    // writes again.
    const std::string& lastProblem() const { return m_lastProblem; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    struct Connection;

    SqliteKeyStore(std::filesystem::path file, SaveLock lock, Report report);
    void adopt(Connection& connection);
    bool save(const std::string& key);
    // Each returns why the file refused, or nothing when it took the writes.
    std::string store(const std::string& key);
    std::string saveUnsaved();
    void reopenForWrites();
    void refused(const std::string& key, const std::string& reason);

    std::filesystem::path m_file;
    SaveLock m_lock;  // released after the database closes: see SaveLock
    Report m_report;
    Database m_db;
    Statement m_upsert;  // null while the file cannot be written
    MemoryKeyStore m_values;
    std::set<std::string> m_unsaved;  // in memory, not yet in the file
    std::string m_unwritable;         // why the file cannot be written at all; empty when it can
    bool m_canReopen = false;         // the file was intact but not writable: try again later
    std::string m_lastProblem;
};

}  // namespace bl
