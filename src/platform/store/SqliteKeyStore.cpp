#include "platform/store/SqliteKeyStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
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

// Not an SQLite code: the file is a sound database but not one of our saves.
constexpr int kForeignLayout = -1;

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
        reply.code = sqlite3_extended_errcode(db);
        reply.text = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return reply;
}

// Only these say the file itself is not a usable save; anything else (a full disk, a lock,
// permissions, an I/O error) is about the machine, and the file is left where it is.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return code == kForeignLayout || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a write or an open failed, as a player reads it.
std::string reasonFor(int code, const std::string& detail, const fs::path& file) {
    // A full disk often reaches us as an I/O error (of growing the file or its shared index)
    // that carries no system error: the disk itself is asked.
    struct statvfs disk {};
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if ((code & 0xff) == SQLITE_IOERR && ::statvfs(folder.c_str(), &disk) == 0 &&
        disk.f_bavail == 0)
        return "the disk is full";
    switch (code & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program is using this save";
        case SQLITE_READONLY:
        case SQLITE_PERM: return "the save file is read-only";
        case SQLITE_IOERR: return "the disk could not be read or written: " + detail;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "the save file is damaged: " + detail;
        default: return detail;
    }
}

// Checks the file is sound and is either empty (fresh) or holds our table beside any others.
Reply inspect(sqlite3* db, bool& fresh) {
    // The full check, not the quick one: the quick one passes rows out of key order, and a
    // write to such a file can return saved yet be lost to the next read. A save is small.
    Reply check = ask(db, "PRAGMA integrity_check(1)");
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
    if (table.text != kCreateTable) {
        return {kForeignLayout, "it holds tables of another layout"};
    }
    return {};
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// A stored value as a warning quotes it: short, and on one line.
std::string shown(sqlite3_stmt* rows, int column) {
    switch (sqlite3_column_type(rows, column)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(sqlite3_column_bytes(rows, column)) + " bytes";
        case SQLITE_TEXT: {
            std::string text = columnText(rows, column);
            for (char& c : text) {
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            }
            return '\'' + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + '\'';
        }
        default: return columnText(rows, column);
    }
}

// Reads one row into values; a row whose type or value is out of place is left out with a
// warning, so it reads as its default and the rest of the save stays in use.
void loadRow(sqlite3_stmt* rows, MemoryKeyStore& values, std::vector<std::string>& warnings) {
    const std::string key = columnText(rows, 0);
    const auto warn = [&](const std::string& what) {
        warnings.push_back("The saved key \"" + key + "\" " + what +
                           "; it is ignored and reads as its default.");
    };
    const int valueType = sqlite3_column_type(rows, 2);
    const sqlite3_int64 type =
        sqlite3_column_type(rows, 1) == SQLITE_INTEGER ? sqlite3_column_int64(rows, 1) : -1;
    if (type == kIntType) {
        const sqlite3_int64 value = sqlite3_column_int64(rows, 2);
        if (valueType != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            warn("holds " + shown(rows, 2) + ", not a whole number from -2147483648 to 2147483647");
            return;
        }
        values.writeInt(key, static_cast<int>(value));
    } else if (type == kFloatType) {
        const double value = sqlite3_column_double(rows, 2);
        if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) || !std::isfinite(value) ||
            std::fabs(value) > FLT_MAX) {
            warn("holds " + shown(rows, 2) + ", not a number a float can hold");
            return;
        }
        values.writeFloat(key, static_cast<float>(value));
    } else if (type == kTextType) {
        if (valueType != SQLITE_TEXT) {
            warn("holds " + shown(rows, 2) + ", not text");
            return;
        }
        values.writeText(key, columnText(rows, 2));
    } else {
        warn("has a value of unknown type " + shown(rows, 1));
    }
}

Reply load(sqlite3* db, MemoryKeyStore& values, std::vector<std::string>& warnings) {
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT name, type, value FROM keys", -1, &rows, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(rows);
    }
    for (; code == SQLITE_ROW; code = sqlite3_step(rows)) {
        loadRow(rows, values, warnings);
    }
    Reply reply;
    if (code != SQLITE_DONE) {
        reply = {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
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
    // log is folded into the file on open, on flush (each scene load) and on close.
    sqlite3_wal_autocheckpoint(db, 0);
    if (fresh) {
        if (Reply created = ask(db, kCreateTable); created.code != SQLITE_OK) {
            return created;
        }
    }
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return {};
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

// Moves a damaged file to a name no file has yet, with its log when the log holds anything, so
// the set can still be opened for recovery. The index beside it is only a cache of the log and
// an empty log holds nothing: both are removed rather than left beside either name.
MovedAside moveAside(const fs::path& file) {
    const fs::path wal = withSuffix(file, "-wal");
    std::error_code ignored;
    fs::remove(withSuffix(file, "-shm"), ignored);
    if (fs::is_regular_file(wal, ignored) && fs::file_size(wal, ignored) == 0) {
        fs::remove(wal, ignored);
    }
    const std::string stem = file.filename().string() + ".damaged-" + timestamp();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path to = file.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
        if (taken(to) || taken(withSuffix(to, "-wal")) || taken(withSuffix(to, "-shm"))) {
            continue;
        }
        // The log first: should the file itself then fail to move, no log is left alone at the
        // old name to be replayed into the next fresh file.
        if (taken(wal)) {
            if (std::string error = renameToNewName(wal, withSuffix(to, "-wal")); !error.empty()) {
                return {{}, "moving " + quoted(wal) + " failed: " + error};
            }
        }
        if (std::string error = renameToNewName(file, to); !error.empty()) {
            return {{}, "moving it failed: " + error};
        }
        return {to, {}};
    }
    return {{}, "every new name for it is taken"};
}

// The file as an SQLite address that reads it as a file nothing changes meanwhile.
std::string unchangingUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// SQLite makes the log's side files with the save's own mode, so a save that was read-only
// once may have left read-only ones, which would refuse every write after the player made the
// save writable again: they get the save's mode back before it is opened for writes.
void writableSideFiles(const fs::path& file) {
    std::error_code error;
    const fs::perms save = fs::status(file, error).permissions();
    if (error || (save & fs::perms::owner_write) == fs::perms::none) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = withSuffix(file, suffix);
        const fs::file_status status = fs::symlink_status(side, error);
        if (!error && fs::is_regular_file(status) &&
            (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            fs::permissions(side, save, error);
        }
    }
}

// A new directory entry is durable only once its folder is synced.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// One open database with everything read from it, or the reason it could not be had.
struct SqliteKeyStore::Connection {
    Database db;
    Statement upsert;  // null when opened for reading only
    MemoryKeyStore values;
    std::vector<std::string> warnings;
    Reply failure;

    bool good() const { return failure.code == SQLITE_OK; }

    enum class Mode { Writes, Reading, Unchanging };

    // Opens the file for writing, or for reading only, and loads every value. Unchanging reads a
    // file whose folder cannot even take the log's index, trusting nothing else writes it.
    static Connection to(const fs::path& file, Mode mode) {
        const bool forWrites = mode == Mode::Writes;
        Connection c;
        const auto fail = [&c](Reply reply) {
            c.failure = std::move(reply);
            if (c.failure.code == SQLITE_OK) c.failure.code = SQLITE_ERROR;
            c.db.reset();
            c.upsert.reset();
            return std::move(c);
        };
        sqlite3* raw = nullptr;
        const int flags = forWrites ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        const std::string name = mode == Mode::Unchanging ? unchangingUri(file) : file.string();
        int opened = sqlite3_open_v2(
            name.c_str(), &raw, flags | (mode == Mode::Unchanging ? SQLITE_OPEN_URI : 0), nullptr);
        c.db.reset(raw);
        if (opened == SQLITE_OK) sqlite3_extended_result_codes(raw, 1);
        // Until the file is known to be ours, closing it must leave it and its log as they were.
        if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (opened != SQLITE_OK) {
            return fail({opened, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)});
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        if (forWrites && sqlite3_db_readonly(raw, "main") == 1) {
            return fail({SQLITE_READONLY, "it is read-only"});
        }
        bool fresh = false;
        if (Reply inspected = inspect(raw, fresh); inspected.code != SQLITE_OK) {
            return fail(inspected);
        }
        if (!fresh) {
            if (Reply loaded = load(raw, c.values, c.warnings); loaded.code != SQLITE_OK) {
                return fail(loaded);
            }
        }
        if (!forWrites) return c;
        if (Reply ready = prepareForWrites(raw, fresh); ready.code != SQLITE_OK) {
            return fail(ready);
        }
        sqlite3_stmt* upsert = nullptr;
        const int prepared = sqlite3_prepare_v3(
            raw,
            "INSERT INTO keys(name, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(name) DO UPDATE SET type = excluded.type, value = excluded.value",
            -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        c.upsert.reset(upsert);
        if (prepared != SQLITE_OK) {
            return fail({prepared, sqlite3_errmsg(raw)});
        }
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return c;
    }
};

void SqliteKeyStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteKeyStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyStore::Opened SqliteKeyStore::open(const fs::path& file, Report report) {
    Opened out;
    const auto unwritable = [&](SaveLock lock, std::string why, std::string problem) {
        out.store.reset(new SqliteKeyStore(file, std::move(lock), std::move(report)));
        out.store->m_unwritable = std::move(why);
        out.problem = std::move(problem);
        return std::move(out);
    };
    const fs::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
    }
    if (error) {
        return unwritable({}, "the save folder cannot be made",
                          "The save folder " + quoted(folder) + " could not be created (" +
                              error.message() + ")" + kLostForSession);
    }
    const bool existed = taken(file);
    SaveLock lock;
    std::string what;
    switch (lock.take(file, what)) {
        case SaveLock::Outcome::Held: break;
        case SaveLock::Outcome::InUse:
            out.refused = true;
            return unwritable({}, "another copy of the game is using this save",
                              "The save file " + quoted(file) +
                                  " is in use by another copy of the game; close that one first, "
                                  "or pick another save with --save.");
        case SaveLock::Outcome::NotAFile:
            out.refused = true;
            return unwritable({}, "the save path is not a file",
                              "The save path " + quoted(file) + " is " + what +
                                  ", not a save file; it is left as it is.");
        case SaveLock::Outcome::Failed:
            return unwritable({}, "the save file cannot be opened",
                              "The save file " + quoted(file) + " could not be opened (" + what +
                                  ")" + kLostForSession);
    }
    if (!existed) syncFolder(folder);

    writableSideFiles(file);
    Connection first = Connection::to(file, Connection::Mode::Writes);
    if (first.good()) {
        out.store.reset(new SqliteKeyStore(file, std::move(lock), std::move(report)));
        out.store->adopt(first);
        out.warnings = std::move(first.warnings);
        return out;
    }
    const std::string firstReason = reasonFor(first.failure.code, first.failure.text, file);
    if (!isDamage(first.failure.code)) {
        // Intact as far as anyone can tell: keep it, play on what it holds, and try writing
        // again at each flush.
        // With nothing in the log, the file alone is read, as one nothing changes: a plain
        // reader would make the log's side files, and make them as read-only as the save.
        const fs::path wal = withSuffix(file, "-wal");
        std::error_code ignored;
        const bool logEmpty = !fs::exists(wal, ignored) || fs::file_size(wal, ignored) == 0;
        Connection reading = Connection::to(
            file, logEmpty ? Connection::Mode::Unchanging : Connection::Mode::Reading);
        if (!reading.good() && logEmpty) reading = Connection::to(file, Connection::Mode::Reading);
        out.store.reset(new SqliteKeyStore(file, std::move(lock), std::move(report)));
        out.store->m_unwritable = firstReason;
        out.store->m_canReopen = true;
        if (!reading.good()) {
            out.problem = "The save file " + quoted(file) + " cannot be used (" + firstReason +
                          "); it is left as it is, and progress made now is kept only until the "
                          "game closes unless the save can be opened again.";
            return out;
        }
        out.store->adopt(reading);
        out.warnings = std::move(reading.warnings);
        out.problem = "The save file " + quoted(file) + " cannot be written (" + firstReason +
                      "); it is left as it is and its progress is loaded, but progress made now "
                      "is kept only until the game closes unless the save can be written again.";
        return out;
    }
    const MovedAside moved = moveAside(file);
    if (!moved.error.empty()) {
        return unwritable(std::move(lock), firstReason,
                          "The save file " + quoted(file) + " could not be used (" +
                              first.failure.text + ") and " + moved.error + kLostForSession);
    }
    // The lock held the damaged file, which now has another name; the new one gets its own.
    SaveLock freshLock;
    if (freshLock.take(file, what) != SaveLock::Outcome::Held) {
        return unwritable({}, "a new save file cannot be made",
                          "The save file " + quoted(file) + " could not be used (" +
                              first.failure.text + "), so it was moved to " + quoted(moved.to) +
                              ", but a new one could not be created" + kLostForSession);
    }
    lock.release();
    syncFolder(folder);
    Connection fresh = Connection::to(file, Connection::Mode::Writes);
    if (!fresh.good()) {
        const std::string reason = reasonFor(fresh.failure.code, fresh.failure.text, file);
        return unwritable(std::move(freshLock), reason,
                          "The save file " + quoted(file) + " could not be used (" +
                              first.failure.text + "), so it was moved to " + quoted(moved.to) +
                              ", but a new one could not be created (" + reason + ")" +
                              kLostForSession);
    }
    out.store.reset(new SqliteKeyStore(file, std::move(freshLock), std::move(report)));
    out.store->adopt(fresh);
    out.problem = "The save file " + quoted(file) + " could not be used (" + first.failure.text +
                  "), so it was moved to " + quoted(moved.to) + " and a new save was started.";
    return out;
}

SqliteKeyStore::SqliteKeyStore(fs::path file, SaveLock lock, Report report)
    : m_file(std::move(file)), m_lock(std::move(lock)), m_report(std::move(report)) {}

void SqliteKeyStore::adopt(Connection& connection) {
    m_db = std::move(connection.db);
    m_upsert = std::move(connection.upsert);
    m_values = std::move(connection.values);
}

SqliteKeyStore::~SqliteKeyStore() {
    // Closing the last connection checkpoints the log into the file and removes it.
    if (m_upsert) saveUnsaved();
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

bool SqliteKeyStore::writeInt(const std::string& key, int value) {
    m_values.writeInt(key, value);
    return save(key);
}

bool SqliteKeyStore::writeFloat(const std::string& key, float value) {
    m_values.writeFloat(key, value);
    return save(key);
}

bool SqliteKeyStore::writeText(const std::string& key, const std::string& value) {
    m_values.writeText(key, value);
    return save(key);
}

bool SqliteKeyStore::has(const std::string& key) const { return m_values.has(key); }

void SqliteKeyStore::flush() {
    if (!m_upsert) reopenForWrites();
    if (!m_upsert) return;
    if (std::string reason = saveUnsaved(); !reason.empty()) {
        const std::string key = *m_unsaved.begin();
        refused(key, reason);
        return;
    }
    const int code =
        sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (code != SQLITE_OK) {
        m_lastProblem =
            reasonFor(sqlite3_extended_errcode(m_db.get()), sqlite3_errmsg(m_db.get()), m_file);
        if (m_report) {
            m_report("The save file " + quoted(m_file) + " could not be synced (" + m_lastProblem +
                     "); what was written is in its log and stays there until the next try.");
        }
    }
}

std::string SqliteKeyStore::saveNotice() const {
    if (!m_unwritable.empty()) return "Progress is not being saved: " + m_unwritable + ".";
    if (m_unsaved.empty()) return {};
    return "Progress is not being saved: " + m_lastProblem + ".";
}

std::optional<KeyStore::Entry> SqliteKeyStore::describe(const std::string& key) const {
    return m_values.describe(key);
}

std::vector<std::string> SqliteKeyStore::keys() const { return m_values.keys(); }

bool SqliteKeyStore::save(const std::string& key) {
    m_unsaved.insert(key);
    // Earlier refused values go first, so a returned write never overtakes an older one.
    const std::string reason = m_upsert ? saveUnsaved() : m_unwritable;
    if (reason.empty()) return true;
    refused(key, reason);
    return false;
}

void SqliteKeyStore::refused(const std::string& key, const std::string& reason) {
    m_lastProblem = reason;
    if (m_report) {
        m_report("The save file " + quoted(m_file) + " could not be written (" + reason + "): \"" +
                 key +
                 "\" is kept for this session and saved once the file can be "
                 "written again.");
    }
}

std::string SqliteKeyStore::store(const std::string& key) {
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
    sqlite3_reset(upsert);
    if (code == SQLITE_DONE) return {};
    return reasonFor(sqlite3_extended_errcode(m_db.get()), sqlite3_errmsg(m_db.get()), m_file);
}

std::string SqliteKeyStore::saveUnsaved() {
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        if (std::string reason = store(*it); !reason.empty()) return reason;
        it = m_unsaved.erase(it);
    }
    if (!m_lastProblem.empty()) {
        m_lastProblem.clear();
        if (m_report) {
            m_report("The save file " + quoted(m_file) +
                     " takes writes again: every value kept meanwhile is saved.");
        }
    }
    return {};
}

void SqliteKeyStore::reopenForWrites() {
    if (!m_canReopen) return;
    writableSideFiles(m_file);
    Connection again = Connection::to(m_file, Connection::Mode::Writes);
    if (!again.good()) return;
    // What this session wrote is newer than what the file holds; the rest comes from the file.
    for (const std::string& key : again.values.keys()) {
        if (!m_unsaved.contains(key)) {
            m_values.put(key, *again.values.find(key));
        }
    }
    m_db = std::move(again.db);
    m_upsert = std::move(again.upsert);
    m_unwritable.clear();
    m_canReopen = false;
}

}  // namespace bl
