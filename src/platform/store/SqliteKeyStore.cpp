#include "platform/store/SqliteKeyStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>
#include <utility>
#include <variant>

namespace bl {

namespace fs = std::filesystem;

namespace {

// The type column; these numbers are in players' save files, so they never change.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kTextType = 2;

// Compared with the text SQLite keeps in sqlite_schema to tell our table from any other.
constexpr const char* kCreateTable =
    "CREATE TABLE keys(name TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID";

constexpr const char* kLostForSession = "; this session's progress will not be saved.";

std::string quoted(const fs::path& path) { return '"' + path.string() + '"'; }

fs::path withSuffix(const fs::path& path, const char* suffix) {
    return fs::path(path.string() + suffix);
}

// The first column of the first row a statement gives, or the error that stopped it.
struct Reply {
    int code = SQLITE_OK;
    std::string text;
};

Reply ask(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    Reply reply;
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            reply.text = text ? reinterpret_cast<const char*>(text) : "";
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK) {
        reply.code = code;
        reply.text = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return reply;
}

// Checks the file is sound and is either empty (fresh) or holds exactly our table.
Reply inspect(sqlite3* db, bool& fresh) {
    Reply check = ask(db, "PRAGMA quick_check(1)");
    if (check.code != SQLITE_OK) {
        return check;
    }
    if (check.text != "ok") {
        return {SQLITE_CORRUPT, "the integrity check found: " + check.text};
    }
    Reply objects = ask(db, "SELECT count(*) FROM sqlite_schema");
    if (objects.code != SQLITE_OK) {
        return objects;
    }
    fresh = objects.text == "0";
    if (fresh) {
        return {};
    }
    Reply table = ask(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'keys'");
    if (table.code != SQLITE_OK) {
        return table;
    }
    if (objects.text != "1" || table.text != kCreateTable) {
        return {SQLITE_MISMATCH, "it holds tables of another layout"};
    }
    return {};
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

Reply load(sqlite3* db, MemoryKeyStore& values) {
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT name, type, value FROM keys", -1, &rows, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(rows);
    }
    Reply reply;
    for (; code == SQLITE_ROW; code = sqlite3_step(rows)) {
        const std::string key = columnText(rows, 0);
        const int type = sqlite3_column_int(rows, 1);
        if (type == kIntType) {
            values.writeInt(key, sqlite3_column_int(rows, 2));
        } else if (type == kFloatType) {
            values.writeFloat(key, static_cast<float>(sqlite3_column_double(rows, 2)));
        } else if (type == kTextType) {
            values.writeText(key, columnText(rows, 2));
        } else {
            reply = {SQLITE_MISMATCH, "the key \"" + key + "\" has a value of unknown type"};
            break;
        }
    }
    if (reply.code == SQLITE_OK && code != SQLITE_DONE) {
        reply = {code, sqlite3_errmsg(db)};
    }
    sqlite3_finalize(rows);
    return reply;
}

Reply prepareForWrites(sqlite3* db, bool fresh) {
    Reply mode = ask(db, "PRAGMA journal_mode=WAL");
    if (mode.code != SQLITE_OK) {
        return mode;
    }
    if (mode.text != "wal") {
        return {SQLITE_CANTOPEN, "it cannot keep a write-ahead log"};
    }
    if (Reply sync = ask(db, "PRAGMA synchronous=NORMAL"); sync.code != SQLITE_OK) {
        return sync;
    }
    // A checkpoint can hold up a write for tens of milliseconds, so none runs on its own: the
    // log is folded into the file on open, on flush and on close.
    sqlite3_wal_autocheckpoint(db, 0);
    if (fresh) {
        if (Reply created = ask(db, kCreateTable); created.code != SQLITE_OK) {
            return created;
        }
    }
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return {};
}

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool taken(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Renames without ever replacing what is already at the new name.
std::string renameToNewName(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    return std::strerror(errno);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

struct MovedAside {
    fs::path to;
    std::string error;  // empty when moved
};

// Moves the file and its log and index companions to a name no file has yet, keeping them
// together so the set can still be opened for recovery.
MovedAside moveAside(const fs::path& file) {
    const std::string stem = file.filename().string() + ".damaged-" + timestamp();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path to = file.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
        if (taken(to) || taken(withSuffix(to, "-wal")) || taken(withSuffix(to, "-shm"))) {
            continue;
        }
        // Companions first: should the file itself then fail to move, no log is left alone at
        // the old name to be replayed into the next fresh file.
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path companion = withSuffix(file, suffix);
            if (taken(companion)) {
                if (std::string error = renameToNewName(companion, withSuffix(to, suffix));
                    !error.empty()) {
                    return {{}, "moving " + quoted(companion) + " failed: " + error};
                }
            }
        }
        if (std::string error = renameToNewName(file, to); !error.empty()) {
            return {{}, "moving it failed: " + error};
        }
        return {to, {}};
    }
    return {{}, "every new name for it is taken"};
}

// A new directory entry is durable only once its folder is synced.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

SqliteKeyStore::Opened inMemory(std::string problem) {
    return {std::make_unique<MemoryKeyStore>(), std::move(problem)};
}

}  // namespace

struct SqliteKeyStore::Attempt {
    std::unique_ptr<SqliteKeyStore> store;
    std::string reason;  // why the file cannot be used
    bool inUse = false;  // another program holds it: leave it where it is
};

void SqliteKeyStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteKeyStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyStore::Opened SqliteKeyStore::open(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
    }
    if (error) {
        return inMemory("The save folder " + quoted(folder) + " could not be created (" +
                        error.message() + ")" + kLostForSession);
    }
    const bool existed = taken(file);
    Attempt first = connect(file);
    if (first.store) {
        if (!existed) {
            syncFolder(folder);
        }
        return {std::move(first.store), {}};
    }
    if (first.inUse) {
        return inMemory("The save file " + quoted(file) + " is in use by another program (" +
                        first.reason + ")" + kLostForSession);
    }
    if (!existed) {
        return inMemory("The save file " + quoted(file) + " could not be created (" + first.reason +
                        ")" + kLostForSession);
    }
    const MovedAside moved = moveAside(file);
    if (!moved.error.empty()) {
        return inMemory("The save file " + quoted(file) + " could not be used (" + first.reason +
                        ") and " + moved.error + kLostForSession);
    }
    Attempt fresh = connect(file);
    if (!fresh.store) {
        return inMemory("The save file " + quoted(file) + " could not be used (" + first.reason +
                        "), so it was moved to " + quoted(moved.to) +
                        ", but a new one could not be created (" + fresh.reason + ")" +
                        kLostForSession);
    }
    syncFolder(folder);
    return {std::move(fresh.store), "The save file " + quoted(file) + " could not be used (" +
                                        first.reason + "), so it was moved to " + quoted(moved.to) +
                                        " and a new save was started."};
}

SqliteKeyStore::Attempt SqliteKeyStore::connect(const fs::path& file) {
    sqlite3* rawDb = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &rawDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(rawDb);
    Attempt attempt;
    const auto fail = [&attempt](const Reply& reply) {
        attempt.reason = reply.text;
        attempt.inUse = isBusy(reply.code);
        return std::move(attempt);
    };
    if (opened != SQLITE_OK) {
        return fail({opened, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened)});
    }
    // Until the file is known to be ours, closing it must leave it and its log as they were.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return fail({SQLITE_READONLY, "it is read-only"});
    }
    bool fresh = false;
    if (Reply inspected = inspect(db.get(), fresh); inspected.code != SQLITE_OK) {
        return fail(inspected);
    }
    MemoryKeyStore values;
    if (Reply loaded = fresh ? Reply{} : load(db.get(), values); loaded.code != SQLITE_OK) {
        return fail(loaded);
    }
    if (Reply ready = prepareForWrites(db.get(), fresh); ready.code != SQLITE_OK) {
        return fail(ready);
    }
    sqlite3_stmt* rawUpsert = nullptr;
    const int prepared = sqlite3_prepare_v3(
        db.get(),
        "INSERT INTO keys(name, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(name) DO UPDATE SET type = excluded.type, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &rawUpsert, nullptr);
    Statement upsert(rawUpsert);
    if (prepared != SQLITE_OK) {
        return fail({prepared, sqlite3_errmsg(db.get())});
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.store.reset(
        new SqliteKeyStore(file, std::move(db), std::move(upsert), std::move(values)));
    return attempt;
}

SqliteKeyStore::SqliteKeyStore(fs::path file, Database db, Statement upsert, MemoryKeyStore values)
    : m_file(std::move(file)),
      m_db(std::move(db)),
      m_upsert(std::move(upsert)),
      m_values(std::move(values)) {}

SqliteKeyStore::~SqliteKeyStore() {
    // Closing the last connection checkpoints the log into the file and removes it.
    saveUnsaved();
}

fs::path SqliteKeyStore::defaultSavePath() {
    fs::path base;
    // A relative XDG_DATA_HOME is to be ignored; without HOME the save goes next to the game.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        base = fs::path(home) / ".local" / "share";
    }
    return base / "busline" / "save.db";
}

int SqliteKeyStore::readInt(const std::string& key, int fallback) const {
    return m_values.readInt(key, fallback);
}

float SqliteKeyStore::readFloat(const std::string& key) const { return m_values.readFloat(key); }

void SqliteKeyStore::writeInt(const std::string& key, int value) {
    m_values.writeInt(key, value);
    save(key);
}

void SqliteKeyStore::writeFloat(const std::string& key, float value) {
    m_values.writeFloat(key, value);
    save(key);
}

void SqliteKeyStore::writeText(const std::string& key, const std::string& value) {
    m_values.writeText(key, value);
    save(key);
}

bool SqliteKeyStore::has(const std::string& key) const { return m_values.has(key); }

void SqliteKeyStore::flush() {
    saveUnsaved();
    const int code =
        sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (code != SQLITE_OK) {
        m_lastProblem = "The save file " + quoted(m_file) + " could not be synced (" +
                        sqlite3_errmsg(m_db.get()) + ").";
    }
}

std::optional<KeyStore::Entry> SqliteKeyStore::describe(const std::string& key) const {
    return m_values.describe(key);
}

std::vector<std::string> SqliteKeyStore::keys() const { return m_values.keys(); }

void SqliteKeyStore::save(const std::string& key) {
    if (store(key)) {
        m_unsaved.erase(key);
    } else {
        m_unsaved.insert(key);
    }
}

bool SqliteKeyStore::store(const std::string& key) {
    sqlite3_stmt* upsert = m_upsert.get();
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::visit(
        [upsert](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) {
                sqlite3_bind_int(upsert, 2, kIntType);
                sqlite3_bind_int(upsert, 3, value);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(upsert, 2, kFloatType);
                sqlite3_bind_double(upsert, 3, value);
            } else {
                sqlite3_bind_int(upsert, 2, kTextType);
                sqlite3_bind_text(upsert, 3, value.data(), static_cast<int>(value.size()),
                                  SQLITE_STATIC);
            }
        },
        *m_values.find(key));
    const int code = sqlite3_step(upsert);
    if (code != SQLITE_DONE) {
        m_lastProblem = "The key \"" + key + "\" could not be saved to " + quoted(m_file) + " (" +
                        sqlite3_errmsg(m_db.get()) +
                        "); it is kept in memory and saving it is tried again at the next flush.";
    }
    sqlite3_reset(upsert);
    return code == SQLITE_DONE;
}

void SqliteKeyStore::saveUnsaved() {
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        it = store(*it) ? m_unsaved.erase(it) : std::next(it);
    }
}

}  // namespace bl
