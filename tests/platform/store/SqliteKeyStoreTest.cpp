/*
 * Puts the save store through real SQLite files, each fixture test in a temporary folder of its
 * own. A test typically prepares the file with raw bytes or a plain sqlite3 connection, opens it
 * through SqliteKeyStore::open, and then checks the returned store, the problem text and what the
 * folder holds. Stores sit in inner blocks or are reset before a reopen, so that values come from
 * the file and not from a store still in memory. One test moves into a child process when run as
 * root, and the last one only changes environment variables.
 */
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "StoreTestSupport.h"
#include "platform/store/SqliteKeyStore.h"

namespace bl::test {
namespace {

// A real save holding enough keys to span many pages.
void makeLargeSave(const fs::path& file) {
    // The store closes when this function returns, so callers can cut or change the file with no
    // connection open. The 2000 values of 40 characters make 80,000 bytes of text alone.
    auto opened = SqliteKeyStore::open(file);
    for (int i = 0; i < 2000; ++i) {
        opened.store->writeText("key" + std::to_string(i), std::string(40, 'x'));
    }
}

class SqliteKeyStoreTest : public TempDirTest {
protected:
    fs::path file() const { return dir() / "save.db"; }

    SqliteKeyStore::Opened open() const { return SqliteKeyStore::open(file()); }

    // The names the store has moved damaged files to, without their companions.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            // The log and shared-memory companions begin with the same prefix, so without the
            // suffix checks one damaged file could be counted up to three times.
            if (name.starts_with("save.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                names.push_back(entry.path());
            }
        }
        // Directory iteration has no fixed order, so sorting keeps the result the same from call
        // to call.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Opens a file that cannot be used and checks it was kept under a new name, intact.
    fs::path expectMovedAside(const std::string& reason) const {
        // The bytes have to be read before open(), which renames this file and starts a new one at
        // the same path.
        const std::string original = readBytes(file());
        const std::vector<fs::path> before = movedAside();

        auto opened = open();

        EXPECT_NE(opened.store, nullptr);
        const std::vector<fs::path> after = movedAside();
        EXPECT_EQ(after.size(), before.size() + 1);
        // The new name is found as the one missing from the earlier list, so this also works when
        // files from earlier damage are still in the folder.
        fs::path moved;
        for (const fs::path& name : after) {
            if (std::find(before.begin(), before.end(), name) == before.end()) {
                moved = name;
            }
        }
        EXPECT_FALSE(moved.empty());
        EXPECT_EQ(readBytes(moved), original);
        // The message must give both full paths in double quotes: where the save was, and where
        // the damaged file is now.
        for (const fs::path& named : {file(), moved}) {
            EXPECT_NE(opened.problem.find('"' + named.string() + '"'), std::string::npos)
                << opened.problem;
        }
        EXPECT_NE(opened.problem.find(reason), std::string::npos) << opened.problem;
        return moved;
    }

    // The store started in place of a damaged file is empty and saves like any other.
    void expectFreshStoreWorks() const {
        {
            // The empty problem shows that the replacement made by the previous open is accepted
            // as a normal save. The block then closes this store, so the 40 below is read by a
            // second one.
            auto opened = open();
            ASSERT_EQ(opened.problem, "");
            EXPECT_TRUE(opened.store->keys().empty());
            opened.store->writeInt("coins", 40);
        }
        auto reopened = open();
        EXPECT_EQ(reopened.problem, "");
        EXPECT_EQ(reopened.store->readInt("coins", 0), 40);
    }
};

TEST_F(SqliteKeyStoreTest, ReopeningKeepsEveryValue) {
    {
        auto opened = open();
        ASSERT_EQ(opened.problem, "");
        // One of the samples writes the float 0.75 under this same key, so text is overwritten by
        // a value of another type.
        opened.store->writeText("volume", "loud");
        for (const Sample& sample : samples()) {
            write(*opened.store, sample.key, sample.value);
        }
    }
    auto reopened = open();
    ASSERT_EQ(reopened.problem, "");
    for (const Sample& sample : samples()) {
        expectHolds(*reopened.store, sample);
    }
    // There are 13 samples and 14 writes. A size of 13 shows that the second write to "volume"
    // replaced the first instead of adding an entry.
    EXPECT_EQ(reopened.store->keys().size(), samples().size());
}

TEST_F(SqliteKeyStoreTest, CreatesMissingFolders) {
    // Only dir() exists at this point; both folders below it have to be made by open().
    const fs::path nested = dir() / "data" / "busline" / "save.db";

    auto opened = SqliteKeyStore::open(nested);

    EXPECT_EQ(opened.problem, "");
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(SqliteKeyStoreTest, UnusableFileIsMovedAsideAndReplaced) {
    // The damage function creates the unusable file at the given path, and reason is a fragment
    // that the problem text must contain.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::string bytes;
             for (int i = 0; i < 3000; ++i) {
                 // As 37 and 251 share no factor, the values run through 0 to 250 in a scattered
                 // order before repeating: 0, 37, 74 and so on, with i = 7 giving 259 % 251 = 8.
                 // The first byte is 0, so the file cannot begin with SQLite's header text.
                 bytes.push_back(static_cast<char>(i * 37 % 251));
             }
             writeBytes(file, bytes);
         },
         "not a database"},
        {"a truncated save",
         [](const fs::path& file) {
             // Cutting the end off keeps the header at the start, so SQLite still takes the file
             // for a database and only then finds pages missing. That is why the reason differs
             // from the garbage case.
             makeLargeSave(file);
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         "malformed"},
        {"another program's database",
         [](const fs::path& file) {
             // This file is a sound database, so it can only be turned down for the tables it
             // holds.
             execute(file,
                     "CREATE TABLE players(id INTEGER PRIMARY KEY, score REAL);"
                     "INSERT INTO players VALUES(1, 2.5);");
         },
         "another layout"},
        {"a keys table of another shape",
         [](const fs::path& file) { execute(file, "CREATE TABLE keys(name TEXT, value TEXT);"); },
         "another layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case would otherwise begin with the store and the moved files that the previous one
        // left. Removing the tree takes the folder itself too, so it is made again.
        fs::remove_all(dir());
        fs::create_directories(dir());
        c.damage(file());

        expectMovedAside(c.reason);
        expectFreshStoreWorks();
    }
}

TEST_F(SqliteKeyStoreTest, EachDamageGetsItsOwnName) {
    writeBytes(file(), "first damage, not a database at all");
    const fs::path first = expectMovedAside("not a database");
    // This overwrites the fresh store that the first call started at the same path. The second
    // call then finds one moved file before opening and must find two afterwards.
    writeBytes(file(), "second damage, in the same second");
    const fs::path second = expectMovedAside("not a database");

    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(first), "first damage, not a database at all");
    EXPECT_EQ(readBytes(second), "second damage, in the same second");
}

TEST_F(SqliteKeyStoreTest, DamagedFileKeepsItsLogBesideIt) {
    // Leave committed rows in the log, as a crash of another program would.
    execute(file(),
            "PRAGMA journal_mode=WAL; CREATE TABLE players(name TEXT);"
            "INSERT INTO players VALUES('kept in the log');");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the log into the database and deletes it. This
    // setting leaves it in place.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO players VALUES('also in the log')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(dir() / "save.db-wal"));
    const std::string log = readBytes(dir() / "save.db-wal");

    const fs::path moved = expectMovedAside("another layout");

    // SQLite looks for a log under the database's own name plus "-wal", so the log must be renamed
    // along with its database to stay usable.
    EXPECT_EQ(readBytes(fs::path(moved.string() + "-wal")), log);
    ASSERT_EQ(sqlite3_open(moved.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM players", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // One row is in the database file and the other only in the log, so the count would be 1 if
    // the log had been lost or no longer matched.
    EXPECT_EQ(sqlite3_column_int(count, 0), 2);
    sqlite3_finalize(count);
    sqlite3_close(db);
    expectFreshStoreWorks();
}

TEST_F(SqliteKeyStoreTest, UnwritableFolderFallsBackToMemory) {
    // A plain file in the place of a parent folder makes creating the folder fail even for root,
    // which permission bits would not do.
    writeBytes(dir() / "not-a-folder", "");
    const fs::path folder = dir() / "not-a-folder" / "busline";

    auto opened = SqliteKeyStore::open(folder / "save.db");

    ASSERT_NE(opened.store, nullptr);
    EXPECT_NE(opened.problem.find(folder.string()), std::string::npos) << opened.problem;
    opened.store->writeInt("coins", 9);
    EXPECT_EQ(opened.store->readInt("coins", 0), 9);
}

TEST_F(SqliteKeyStoreTest, RefusedWriteIsKeptAndSavedAtFlush) {
    auto opened = open();
    ASSERT_EQ(opened.problem, "");
    // The cast to a reference throws std::bad_cast if open() gave another kind of store, so the
    // test cannot go on with one kept only in memory.
    auto& store = dynamic_cast<SqliteKeyStore&>(*opened.store);
    store.writeInt("coins", 1);
    EXPECT_EQ(store.lastProblem(), "");
    // Another connection holding the write lock makes the file refuse writes for a while.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would take it only at
    // the first write.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // One write replaces a saved value and the other adds a key. Both must read back at once,
    // although the file still holds only coins = 1.
    store.writeInt("coins", 2);
    store.writeText("name", "Ada");

    EXPECT_EQ(store.readInt("coins", 0), 2);
    EXPECT_EQ(store.describe("name")->text, "Ada");
    EXPECT_EQ(store.lastProblem(), "another program is using this save");

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // The lock has to be released before this call, or the file would refuse the kept writes
    // again. Resetting the store afterwards closes it, so the values below come from the file.
    store.flush();
    opened.store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened.store->readInt("coins", 0), 2);
    EXPECT_EQ(reopened.store->describe("name")->text, "Ada");
}

TEST_F(SqliteKeyStoreTest, AnotherProgramsShortTransactionIsWaitedFor) {
    auto opened = open();
    ASSERT_EQ(opened.problem, "");
    // Another program writing a row of its own: its transaction ends well within the wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The commit needs a thread of its own because writeInt() below blocks this one while it waits
    // for the lock.
    std::thread commitSoon([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });

    const bool saved = opened.store->writeInt("coins", 3);

    // The thread uses the other connection, so it must end before that connection is closed.
    commitSoon.join();
    sqlite3_close(other);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(opened.store->allSaved());
}

// Runs what as a user who is not root, as root writes any file whatever its mode: when the
// tests run as root, in a child process that gives root up, with the folder handed to it.
// Returns what went wrong, or nothing.
std::string asUnprivileged(const fs::path& folder, const std::function<std::string()>& what) {
    if (::geteuid() != 0) return what();
    constexpr uid_t kNobody = 65534;
    int out[2];
    // The folder changes owner before the fork, while the process is still root; otherwise the
    // child could not create files in it.
    if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::pipe(out) != 0)
        return "the folder cannot be handed over";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The group has to go first, as a process that has given up root with setuid may no longer
        // change its group.
        const std::string result = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0
                                       ? what()
                                       : std::string("root cannot be given up");
        const ssize_t written = ::write(out[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string result;
    char buffer[256];
    // A read gives 0 only when every write end is closed, which is why the parent closes its own
    // copy first. A message of 600 bytes takes at least three rounds with this buffer.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An empty result means success, and a child that crashed early also sends nothing. Only the
    // exit status tells the two apart.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check did not finish";
    return result;
}

// The player makes the save read-only, plays, then makes it writable again: the game takes
// writes again, as no side file is left behind read-only.
TEST_F(SqliteKeyStoreTest, ASaveMadeWritableAgainTakesWrites) {
    const fs::path save = file();
    // Failures are returned as text because an EXPECT that fails in the child process would not be
    // counted in the parent.
    const std::string failure = asUnprivileged(dir(), [&]() -> std::string {
        // The temporary store is destroyed at the end of this statement, so the save is closed
        // before its permissions change.
        SqliteKeyStore::open(save).store->writeInt("coins", 5);
        fs::permissions(save,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        {
            auto opened = SqliteKeyStore::open(save);
            if (opened.problem.find("cannot be written") == std::string::npos)
                return "the read-only save is not said as such: " + opened.problem;
            if (opened.store->readInt("coins", 0) != 5) return "the read-only save is not loaded";
        }
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code ec;
            const fs::perms mode = fs::status(save.string() + side, ec).permissions();
            // A side file that does not exist is fine; only one that is there without write
            // permission for its owner fails the check.
            if (!ec && (mode & fs::perms::owner_write) == fs::perms::none)
                return std::string("save.db") + side + " is left read-only";
        }
        fs::permissions(save, fs::perms::owner_write, fs::perm_options::add);
        {
            auto opened = SqliteKeyStore::open(save);
            if (!opened.problem.empty()) return "the writable save is refused: " + opened.problem;
            opened.store->writeInt("coins", 7);
        }
        if (SqliteKeyStore::open(save).store->readInt("coins", 0) != 7)
            return "the write to the save made writable again is lost";
        return {};
    });
    EXPECT_EQ(failure, "");
}

TEST(SqliteKeyStoreDefaultPath, FollowsTheDataFolderConvention) {
    // An empty optional means the variable is unset, which is a different case from one set to an
    // empty string.
    struct Case {
        std::optional<std::string> dataHome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data/home", "/data/home/busline/save.db"},
        {std::nullopt, "/home/ada/.local/share/busline/save.db"},
        {"", "/home/ada/.local/share/busline/save.db"},
        {"relative/data", "/home/ada/.local/share/busline/save.db"},
    };
    const auto keep = [](const char* name) -> std::optional<std::string> {
        // The value is copied into a string because later setenv calls may invalidate the pointer
        // getenv returns.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const auto home = keep("HOME");
    const auto dataHome = keep("XDG_DATA_HOME");
    setenv("HOME", "/home/ada", 1);
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.dataHome);
        // EXPECT lets the loop go on after a mismatch, so the lines that restore the environment
        // are still reached.
        EXPECT_EQ(SqliteKeyStore::defaultSavePath(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)");
    }
    put("HOME", home);
    put("XDG_DATA_HOME", dataHome);
}

}  // namespace
}  // namespace bl::test
