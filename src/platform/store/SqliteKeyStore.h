#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/store/KeyStore.h"
#include "platform/store/MemoryKeyStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bl {

// The saved game: one SQLite file in WAL mode where each write is committed as it is made, so a
// crash never loses a write that returned. Every value is also kept in memory: reads never touch
// the file, and a write the file refuses (disk full) is still seen by later reads and is tried
// again at the next flush.
class SqliteKeyStore : public KeyStore {
public:
    struct Opened {
        std::unique_ptr<KeyStore> store;
        std::string problem;  // empty when all went well
    };
    // Opens the store at file, creating it and its folder when missing. A file that is damaged or
    // is not one of our saves is moved aside under a new name and a fresh one is started; when no
    // file can be used at all the store lives in memory only. problem says which happened.
    static Opened open(const std::filesystem::path& file);
    // $XDG_DATA_HOME/busline/save.db, or ~/.local/share/busline/save.db without it.
    static std::filesystem::path defaultSavePath();

    ~SqliteKeyStore() override;
    SqliteKeyStore(const SqliteKeyStore&) = delete;
    SqliteKeyStore& operator=(const SqliteKeyStore&) = delete;

    int readInt(const std::string& key, int fallback) const override;
    float readFloat(const std::string& key) const override;
    void writeInt(const std::string& key, int value) override;
    void writeFloat(const std::string& key, float value) override;
    void writeText(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) const override;
    // Saves what earlier writes could not, then checkpoints the log into the file and syncs it.
    void flush() override;
    std::optional<Entry> describe(const std::string& key) const override;
    std::vector<std::string> keys() const override;

    // The latest write or flush that failed, as a sentence; empty while none has.
    std::string lastProblem() const { return m_lastProblem; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    struct Attempt;

    SqliteKeyStore(std::filesystem::path file, Database db, Statement upsert,
                   MemoryKeyStore values);
    static Attempt connect(const std::filesystem::path& file);
    void save(const std::string& key);
    bool store(const std::string& key);
    void saveUnsaved();

    std::filesystem::path m_file;
    Database m_db;
    Statement m_upsert;
    MemoryKeyStore m_values;
    std::set<std::string> m_unsaved;  // in memory, not yet in the file
    std::string m_lastProblem;
};

}  // namespace bl
