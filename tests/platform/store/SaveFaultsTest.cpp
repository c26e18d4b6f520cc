/*
 * Runs the SQLite key store against saves that cannot be written or opened, are not regular files,
 * are in use elsewhere or hold bad data. Each test prepares a file in a temporary folder, opens
 * the store on it, checks what it reports and then opens the file again to see what was really
 * saved. The fixture's FailingFiles member sits under all SQLite calls of a test and lets them
 * through until a switch is set. A store has to be closed before its file is opened again, because
 * a second opening is refused.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "FailingFiles.h"
#include "StoreTestSupport.h"
#include "platform/store/SqliteKeyStore.h"

namespace bl::test {
namespace {

using ::testing::HasSubstr;

// Every name in a folder, to show nothing was renamed, added or removed.
std::set<std::string> namesIn(const fs::path& folder) {
    // A set is sorted, so two listings compare equal whatever order the folder gives its entries
    // in.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class SaveFaultsTest : public TempDirTest {
protected:
    fs::path file() const { return dir() / "save.db"; }

    SqliteKeyStore::Opened open() {
        // The callback holds this, so the store must not outlive the fixture that collects the
        // lines.
        return SqliteKeyStore::open(file(),
                                    [this](const std::string& line) { reported.push_back(line); });
    }

    // A save holding a few of the game's values, closed cleanly.
    void makeSave() {
        // No callback is passed, so reported stays empty. The store closes at the end of the
        // function, which leaves the file free for the next opening.
        auto opened = SqliteKeyStore::open(file());
        ASSERT_EQ(opened.problem, "");
        opened.store->writeInt("TotalCash", 4800);
        opened.store->writeInt("PlayedLevels", 3);
        opened.store->writeFloat("BestTime_Level0", 61.5f);
    }

    void expectSaveHolds(int cash) {
        // Opened afresh, so the values come from the file and not from a store's memory. Call it
        // only when no other store holds the file. The defaults of -1 cannot be mistaken for saved
        // values.
        auto opened = SqliteKeyStore::open(file());
        ASSERT_EQ(opened.problem, "");
        EXPECT_EQ(opened.store->readInt("TotalCash", -1), cash);
        EXPECT_EQ(opened.store->readInt("PlayedLevels", -1), 3);
        EXPECT_EQ(opened.store->readFloat("BestTime_Level0"), 61.5f);
    }

    // Part of the fixture, so it is in place before the test body opens anything and is removed
    // after the body's stores are gone.
    FailingFiles files;
    std::vector<std::string> reported;
};

TEST_F(SaveFaultsTest, FullDiskIsSaidAtEachWriteAndNothingIsLostOnceSpaceReturns) {
    // Space comes back; the kept values reach the file at the next write or at a flush
    // (which the engine makes at each scene load).
    struct Case {
        const char* what;
        std::function<void(KeyStore&)> afterSpaceReturns;
    };
    const std::vector<Case> cases = {
        {"the next write", [](KeyStore& s) { EXPECT_TRUE(s.writeInt("Controls", 1)); }},
        {"a scene load's flush", [](KeyStore& s) { s.flush(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so the second does not inherit what the first one
        // saved.
        fs::remove_all(dir());
        fs::create_directories(dir());
        reported.clear();
        makeSave();
        {
            auto opened = open();
            ASSERT_EQ(opened.problem, "");
            KeyStore& store = *opened.store;
            files.setDiskFull(true);
            int cash = 4800;
            for (int level = 0; level < 20; ++level) {
                cash += 1200;
                // The write returns false because the file did not get the value, yet the store
                // keeps it: the read below gives the last cash.
                EXPECT_FALSE(store.writeInt("TotalCash", cash));
            }
            EXPECT_FALSE(store.writeFloat("BestTime_Level1", 70.25f));
            EXPECT_EQ(store.readInt("TotalCash", 0), cash);
            // One line for each failed write: 20 of the cash and one of the best time.
            ASSERT_EQ(reported.size(), 21u);
            EXPECT_EQ(reported.front(), "The save file \"" + file().string() +
                                            "\" could not be written (the disk is full): "
                                            "\"TotalCash\" is kept for this session and saved "
                                            "once the file can be written again.");
            EXPECT_EQ(store.saveNotice(), "Progress is not being saved: the disk is full.");
            store.flush();  // still full: nothing changes, nothing breaks

            files.setDiskFull(false);
            c.afterSpaceReturns(store);

            EXPECT_EQ(store.saveNotice(), "");
            EXPECT_THAT(reported.back(), HasSubstr("takes writes again"));
        }
        // 4800 plus 20 times 1200 is 28800, the last value written while the disk was full. The
        // store above had to close first.
        expectSaveHolds(4800 + 20 * 1200);
        auto reopened = SqliteKeyStore::open(file());
        EXPECT_EQ(reopened.store->readFloat("BestTime_Level1"), 70.25f);
    }
}

// The same on the real file system: a file-size limit stops the save's files growing, as a full
// disk would, and lifting it is the space coming back. In a child process, so the limit and the
// ignored signal stay there.
TEST_F(SaveFaultsTest, FileSizeLimitIsSaidAndNothingIsLostOnceItIsLifted) {
    makeSave();
    // No store is open at this point. SQLite connections must not be carried across a fork, so the
    // child opens its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports through its exit code, as gtest failures recorded there would not
        // reach the parent: 2 for a save that did not open, 1 for a failed check, 0 for success.
        int failed = 0;
        auto opened = open();
        if (!opened.problem.empty()) _exit(2);
        KeyStore& store = *opened.store;
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again without special rights.
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 96 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Forty notes of 8 KiB make 320 KiB, well over the limit of 96 KiB, so some of the writes
        // are bound to fail.
        const std::string page(8 * 1024, 'x');
        int cash = 4800;
        for (int level = 0; level < 40; ++level) {
            cash += 1200;
            if (!store.writeInt("TotalCash", cash)) ++failed;
            if (!store.writeText("Note_" + std::to_string(level), page)) ++failed;
        }
        // Taken while the limit still holds, since the notice is expected to be gone after the
        // flush.
        const bool said = failed > 0 && !reported.empty() && !store.saveNotice().empty();
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        store.flush();
        const bool saved = store.allSaved() && store.saveNotice().empty();
        // _exit runs no destructors, so the store has to be closed by hand. The fixture is left
        // alone for the same reason: its folder is still in use by the parent.
        opened.store.reset();
        _exit(said && saved && cash == 4800 + 40 * 1200 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    expectSaveHolds(4800 + 40 * 1200);
    auto reopened = SqliteKeyStore::open(file());
    // The last note was written long after the limit was reached, so finding it shows that kept
    // values were saved too.
    EXPECT_TRUE(reopened.store->has("Note_39"));
}

// A full disk often reaches SQLite as an I/O error rather than as "full": the player still
// reads that the disk is full. A small disk of its own is filled, where this machine lets a
// test mount one.
TEST_F(SaveFaultsTest, AFullDiskThatSqliteCallsAnIoErrorIsSaidAsAFullDisk) {
    // Unmounts in its destructor, so the disk goes away on each way out of the test, also when it
    // is skipped or an ASSERT returns early.
    struct SmallDisk {
        explicit SmallDisk(const fs::path& at) : path(at) {
            fs::create_directories(path);
            // Mounting needs rights that many machines do not give a test. A failure is kept in
            // mounted and leads to a skip, not to a failed test.
            mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") == 0;
        }
        ~SmallDisk() {
            if (mounted) ::umount(path.c_str());
        }
        fs::path path;
        bool mounted = false;
    } disk(dir() / "disk");
    if (!disk.mounted) GTEST_SKIP() << "this machine cannot mount a small disk here";
    // Opened while there is still room, so the later failure comes from the write and not from the
    // opening.
    auto opened = SqliteKeyStore::open(disk.path / "save.db");
    ASSERT_EQ(opened.problem, "");
    {
        std::ofstream filler(disk.path / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The flush sends each block to the disk at once, so the stream fails as soon as there is
        // no room. At 256 KiB that takes at most 64 blocks of 4096 bytes.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
        }
    }
    // SQLite now gets a general write error that does not say "full". The disk really is full, so
    // the notice must still name that cause.
    files.setDiskFull(true, true);
    EXPECT_FALSE(opened.store->writeInt("TotalCash", 1));
    EXPECT_EQ(opened.store->saveNotice(), "Progress is not being saved: the disk is full.");
    files.setDiskFull(false);
    // Closed before disk goes out of scope, since a file system with open files cannot be
    // unmounted.
    opened.store.reset();
}

TEST_F(SaveFaultsTest, IntactSaveThatCannotBeWrittenAtOpenIsLeftInPlaceAndRead) {
    struct Case {
        const char* what;
        std::function<void(FailingFiles&, bool)> fail;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a read-only file", [](FailingFiles& f, bool on) { f.setReadOnly(on); },
         "the save file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir());
        fs::create_directories(dir());
        makeSave();
        // The bytes and the names are both kept: the first shows a change inside the save, the
        // second a copy, a rename or a companion file left beside it.
        const std::string bytes = readBytes(file());
        const auto names = namesIn(dir());
        {
            // Switched on before the opening, so the store meets the read-only file from the
            // start.
            c.fail(files, true);
            auto opened = open();
            // Refused is for a file the store must stay away from. Here it gives a problem text
            // but still reads the values, and keeps new ones for the session.
            EXPECT_FALSE(opened.refused);
            EXPECT_THAT(opened.problem, HasSubstr(c.reason));
            EXPECT_THAT(opened.problem, HasSubstr("left as it is"));
            KeyStore& store = *opened.store;
            EXPECT_EQ(store.readInt("TotalCash", 0), 4800);
            EXPECT_FALSE(store.writeInt("TotalCash", 6000));
            EXPECT_EQ(store.readInt("TotalCash", 0), 6000);
            EXPECT_THAT(store.saveNotice(), HasSubstr(c.reason));
            // Compared after the failed write, so neither the opening nor the write changed the
            // file.
            EXPECT_EQ(readBytes(file()), bytes);
            EXPECT_EQ(namesIn(dir()), names);

            // Once the file can be written again, the next scene load saves what was kept.
            c.fail(files, false);
            store.flush();
            EXPECT_EQ(store.saveNotice(), "");
        }
        expectSaveHolds(6000);
    }
}

TEST_F(SaveFaultsTest, FileThatCannotBeOpenedIsReportedAndLeftWhereItIs) {
    makeSave();
    const std::string bytes = readBytes(file());
    files.setOpenFails(true);

    auto opened = open();

    EXPECT_FALSE(opened.refused);
    EXPECT_THAT(opened.problem, HasSubstr("left as it is"));
    // The store exists even though the file did not open, so the game can go on and its values are
    // kept.
    EXPECT_FALSE(opened.store->writeInt("TotalCash", 6000));
    EXPECT_NE(opened.store->saveNotice(), "");
    EXPECT_EQ(namesIn(dir()), std::set<std::string>{"save.db"});
    EXPECT_EQ(readBytes(file()), bytes);

    // Once it opens again, the file's own values come back beside the session's.
    files.setOpenFails(false);
    opened.store->flush();
    // This value was not written in the session, so it can only come from the file. The session's
    // TotalCash of 6000 wins over the file's 4800, as the last check shows.
    EXPECT_EQ(opened.store->readInt("PlayedLevels", 0), 3);
    opened.store.reset();
    expectSaveHolds(6000);
}

TEST_F(SaveFaultsTest, WhatIsNotARegularFileIsRefusedAndLeftUntouched) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false when this machine cannot
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, "a folder"},
        {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         "a named pipe"},
        // Opening a socket fails outright, so it is named from the path instead.
        {"a socket",
         [](const fs::path& p) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path and its closing zero must both fit into sun_path, so a path of exactly
             // that size is already too long. This check is what makes the strcpy below stay in
             // bounds.
             if (p.string().size() >= sizeof address.sun_path) return false;
             std::strcpy(address.sun_path, p.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound =
                 fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             // Closing the socket leaves its name in the folder, which is all that the test needs.
             if (fd >= 0) ::close(fd);
             return bound;
         },
         "a socket"},
        // A node of the null device's own number, so nothing of the system's is at stake.
        {"a character device",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "a character device"},
        {"a link to a folder",
         [](const fs::path& p) {
             // The folder lies beside the link. The store follows the link, so the expected kind
             // is "a folder".
             fs::create_directory(p.parent_path() / "elsewhere");
             fs::create_directory_symlink(p.parent_path() / "elsewhere", p);
             return true;
         },
         "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir());
        fs::create_directories(dir());
        // What this machine cannot make is named in the output and passed over, so the other cases
        // still run.
        if (!c.make(file())) {
            std::cout << "skipped " << c.what << ": this machine cannot make one here\n";
            continue;
        }
        const auto names = namesIn(dir());
        // symlink_status does not follow links, so for the last case this records the link itself.
        // Comparing it later shows that the link was not replaced.
        const auto type = fs::symlink_status(file()).type();

        auto opened = open();

        EXPECT_TRUE(opened.refused);
        EXPECT_EQ(opened.problem, "The save path \"" + file().string() + "\" is " + c.kind +
                                      ", not a save file; it is left as it is.");
        EXPECT_FALSE(opened.store->writeInt("TotalCash", 1));
        EXPECT_EQ(namesIn(dir()), names);
        EXPECT_EQ(fs::symlink_status(file()).type(), type);
    }
}

TEST_F(SaveFaultsTest, SecondCopyOnTheSameSaveIsRefusedAndLosesNoCoins) {
    makeSave();
    auto first = open();
    ASSERT_EQ(first.problem, "");

    // Another process, as a second copy of the game would be.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits first's open file but opens the path anew, so it runs into the lock
        // that first holds.
        auto second = SqliteKeyStore::open(file());
        const bool refusedAsInUse =
            second.refused && second.problem.find("another copy of the game") != std::string::npos;
        second.store->writeInt("TotalCash", 1);
        // Leaves without destructors, so the inherited copy of first is not closed from the child.
        _exit(refusedAsInUse ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    // In this process too: the lock is on the open file, not the process.
    auto again = open();
    // Opening within the same process is refused as well, while first goes on holding the save.
    EXPECT_TRUE(again.refused);
    again.store.reset();

    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(first.store->writeInt("TotalCash", 4800 + i * 1200));
    // Releases the lock; otherwise the check below would be refused. The last write left 4800 plus
    // 10 times 1200, which is 16800.
    first.store.reset();
    expectSaveHolds(4800 + 10 * 1200);
    // The lock ends with its holder.
    EXPECT_FALSE(open().refused);
}

TEST_F(SaveFaultsTest, RowsOutOfTheirTypeAreIgnoredWithAWarning) {
    struct Case {
        const char* type;
        const char* value;
        const char* warning;
    };
    // Type 0 is a whole number, 1 a float and 2 text. The limits are those of a 32-bit int and a
    // float: -2147483649 is one below the lowest int, and 1e300 is far above the largest float.
    // 1200.9 is ignored, not cut to 1200. Values are pasted into the SQL as they stand, so texts
    // carry their own quotes.
    const std::vector<Case> cases = {
        {"0", "99999999999", "holds 99999999999, not a whole number"},
        {"0", "-2147483649", "holds -2147483649, not a whole number"},
        {"0", "'lots'", "holds 'lots', not a whole number"},
        {"0", "NULL", "holds NULL, not a whole number"},
        {"0", "x'0102'", "holds a blob of 2 bytes, not a whole number"},
        {"0", "1200.9", "holds 1200.9, not a whole number"},
        {"1", "'fast'", "holds 'fast', not a number a float can hold"},
        {"1", "1e300", "not a number a float can hold"},
        {"2", "42", "holds 42, not text"},
        {"9", "3", "has a value of unknown type 9"},
        {"'int'", "3", "has a value of unknown type 'int'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        fs::remove_all(dir());
        fs::create_directories(dir());
        makeSave();
        execute(file(),
                std::string("INSERT INTO keys VALUES('Odd', ") + c.type + ", " + c.value + ");");

        auto opened = open();

        EXPECT_EQ(opened.problem, "");
        // Exactly one warning: the odd row is named, and the three good rows from makeSave cause
        // none.
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_THAT(opened.warnings[0], HasSubstr("\"Odd\" "));
        EXPECT_THAT(opened.warnings[0], HasSubstr(c.warning));
        EXPECT_THAT(opened.warnings[0], HasSubstr("reads as its default"));
        EXPECT_FALSE(opened.store->has("Odd"));
        EXPECT_EQ(opened.store->readInt("TotalCash", 0), 4800);
        // The save keeps its name: one bad row is no reason to set the whole file aside.
        EXPECT_EQ(namesIn(dir()).count("save.db"), 1u);
        // The next write of the key replaces the odd row.
        EXPECT_TRUE(opened.store->writeInt("Odd", 7));
        opened.store.reset();
        EXPECT_EQ(SqliteKeyStore::open(file()).store->readInt("Odd", 0), 7);
    }
}

TEST_F(SaveFaultsTest, ValuesWithinTheirTypeAreRead) {
    makeSave();
    execute(file(),
            "INSERT INTO keys VALUES('Whole', 1, 5), ('Low', 0, -2147483648), ('Tiny', 1, 1e-40);");

    auto opened = open();

    // The edges that must still pass: a whole 5 in a float row, the lowest int, and 1e-40, which
    // is below the smallest normal float but can still be held with less precision.
    EXPECT_TRUE(opened.warnings.empty());
    EXPECT_EQ(opened.store->readFloat("Whole"), 5.0f);
    EXPECT_EQ(opened.store->readInt("Low", 0), INT_MIN);
    EXPECT_EQ(opened.store->readFloat("Tiny"), static_cast<float>(1e-40));
}

TEST_F(SaveFaultsTest, ExtraTablesAreLeftAlone) {
    makeSave();
    execute(file(), "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");

    {
        auto opened = open();
        EXPECT_EQ(opened.problem, "");
        EXPECT_EQ(opened.store->readInt("TotalCash", 0), 4800);
        EXPECT_TRUE(opened.store->writeInt("TotalCash", 6000));
    }
    expectSaveHolds(6000);
    // Read with SQLite directly, because the store gives no access to tables other than its own.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* notes = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &notes, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(notes), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before sqlite3_finalize frees it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(notes, 0)), "mine");
    sqlite3_finalize(notes);
    sqlite3_close(db);
}

TEST_F(SaveFaultsTest, SaveWhoseRowsAreOutOfKeyOrderIsSetAsideAsDamaged) {
    // Rows kept in the reverse of the order the table declares: the quick check passes such a
    // file, and a write to it can land beside the row it should replace.
    execute(file(),
            "CREATE TABLE keys(name TEXT, type INTEGER NOT NULL, value, PRIMARY KEY(name DESC)) "
            "WITHOUT ROWID;"
            "INSERT INTO keys VALUES('TotalCash', 0, 4800), ('PlayedLevels', 0, 3),"
            " ('Controls', 0, 1);"
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_schema SET sql = 'CREATE TABLE keys(name TEXT PRIMARY KEY, type "
            "INTEGER NOT NULL, value) WITHOUT ROWID' WHERE name = 'keys';");

    // The rows lie as TotalCash, PlayedLevels, Controls, while the rewritten schema text declares
    // ascending names. SQLite believes the text, so a search by name can take the wrong turn.
    auto opened = open();

    EXPECT_THAT(opened.problem, HasSubstr("moved to"));
    // The damaged file was moved away, so the store starts empty. The write and the new opening
    // below show that the fresh save works.
    EXPECT_FALSE(opened.store->has("TotalCash"));
    EXPECT_TRUE(opened.store->writeInt("TotalCash", 1200));
    opened.store.reset();
    EXPECT_EQ(SqliteKeyStore::open(file()).store->readInt("TotalCash", 0), 1200);
}

TEST_F(SaveFaultsTest, MovedAsideFileGetsNoEmptyCompanions) {
    // A database of another program, in WAL mode, closed cleanly: no log beside it.
    execute(file(), "PRAGMA journal_mode=WAL; CREATE TABLE players(name TEXT);");
    // SQLite removes the log when the last connection closes cleanly. With none here, a companion
    // found later must come from the opening below.
    ASSERT_FALSE(fs::exists(dir() / "save.db-wal"));

    auto opened = open();

    EXPECT_THAT(opened.problem, HasSubstr("moved to"));
    // Looks just at the names of the moved file. The new save.db may have companions of its own
    // while the store is open.
    for (const std::string& name : namesIn(dir())) {
        if (name.starts_with("save.db.damaged-")) {
            EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm")) << name;
        }
    }
}

}  // namespace
}  // namespace bl::test
