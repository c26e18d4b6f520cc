// Kills a writing game at random moments and checks what survives: the save must open intact,
// untouched by the damage path, and hold every write that returned before the kill.
//
//   save_kill_test ROUNDS FOLDER [SEED]
//
// Prints the rounds, the writes the writer reported and how many of them were lost; exits 0
// only when none was lost and no round left a damaged file.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SqliteKeyStore.h"

namespace {

namespace fs = std::filesystem;

int valueFor(int round, int32_t index) { return round * 1'000'000 + index; }
std::string keyFor(int32_t index) { return "k" + std::to_string(index % 5000); }

// The child: writes until killed, as the game does, with a flush (a scene load) now and then.
// Once a write has returned, its index goes down the report pipe.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int report) {
    auto opened = bl::SqliteKeyStore::open(file);
    if (!opened.problem.empty()) {
        std::cerr << "writer: " << opened.problem << '\n';
        _exit(2);
    }
    for (int32_t index = 0;; ++index) {
        if (!opened.store->writeInt(keyFor(index), valueFor(round, index))) _exit(3);
        if (::write(report, &index, sizeof index) != sizeof index) _exit(4);
        if (index % 500 == 499) opened.store->flush();
    }
}

// What SQLite's full check says of the file: "ok", what it found, or why it could not look.
// It opens the file for writing, as the game does: a writer killed mid-transaction leaves a
// journal that the next connection rolls back, which a read-only one cannot do.
std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* check = nullptr;
    std::string said;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        said = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    } else {
        said = std::string("it could not be checked: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return said;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: save_kill_test ROUNDS FOLDER [SEED]\n";
        return 2;
    }
    const int rounds = std::stoi(argv[1]);
    const fs::path folder = argv[2];
    const unsigned seed =
        argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : std::random_device{}();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path file = folder / "save.db";
    std::mt19937 random(seed);
    // Most kills land mid-stream; some come very early, while the file is being opened.
    std::uniform_int_distribution<int> delayMicros(0, 40000);

    long long reportedWrites = 0;
    long long lost = 0;
    int damaged = 0;
    for (int round = 0; round < rounds; ++round) {
        int ends[2];
        if (::pipe(ends) != 0) return 2;
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(ends[0]);
            writeUntilKilled(file, round, ends[1]);
        }
        ::close(ends[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::vector<int32_t> reported;
        for (int32_t index = 0; ::read(ends[0], &index, sizeof index) == sizeof index;)
            reported.push_back(index);
        ::close(ends[0]);
        if (!WIFSIGNALED(status)) {
            std::cerr << "round " << round << ": the writer stopped by itself, status " << status
                      << '\n';
            return 1;
        }
        reportedWrites += static_cast<long long>(reported.size());
        if (const std::string said = fs::exists(file) ? integrity(file) : "ok"; said != "ok") {
            ++damaged;
            std::cerr << "round " << round << ": the save fails its integrity check: " << said
                      << '\n';
        }
        auto reopened = bl::SqliteKeyStore::open(file);
        if (!reopened.problem.empty()) {
            ++damaged;
            std::cerr << "round " << round << ": " << reopened.problem << '\n';
        }
        // Only the latest write of each key counts: a later one replaces it.
        std::vector<int32_t> latest(5000, -1);
        for (int32_t index : reported)
            latest[static_cast<size_t>(index % 5000)] = index;
        for (int32_t index : latest) {
            if (index >= 0 && reopened.store->readInt(keyFor(index), -1) != valueFor(round, index))
                ++lost;
        }
    }
    std::cout << "rounds " << rounds << ", reported writes " << reportedWrites << ", lost " << lost
              << ", damaged " << damaged << " (seed " << seed << ")\n";
    return lost == 0 && damaged == 0 ? 0 : 1;
}
