#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/KeyStore.h"
#include "platform/store/MemoryKeyStore.h"

namespace bl::test {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system temporary folder.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "busline-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_dir;
};

// Runs statements on a save file behind the store's back.
inline void execute(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

using Value = MemoryKeyStore::Value;

// A value as it is written, and the text describe() gives for it.
struct Sample {
    std::string key;
    Value value;
    std::string text;
};

// Values at the edges of each type, under keys that are awkward in their own way.
inline std::vector<Sample> samples() {
    using namespace std::string_literals;
    return {
        {"coins", 1234, "1234"},
        {"int.max", INT_MAX, "2147483647"},
        {"int.min", INT_MIN, "-2147483648"},
        {"volume", 0.75f, "0.75"},
        {"third", 1.0f / 3.0f, "0.33333334"},
        {"tiny", -1e-30f, "-1e-30"},
        {"name", "Ada"s, "Ada"},
        {"empty", ""s, ""},
        {"unicode", "Bushaltestelle Müller 🚌"s, "Bushaltestelle Müller 🚌"},
        {"with nul", "a\0b"s, "a\0b"s},
        {"quotes", "it's \"quoted\"; DROP TABLE keys"s, "it's \"quoted\"; DROP TABLE keys"},
        {"", 7, "7"},
        {"ключ with spaces", 2.5f, "2.5"},
    };
}

inline void write(KeyStore& store, const std::string& key, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        store.writeInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        store.writeFloat(key, *f);
    } else {
        store.writeText(key, std::get<std::string>(value));
    }
}

// Checks what every read gives for the key: its own type reads back, the others read as absent.
inline void expectHolds(const KeyStore& store, const Sample& sample) {
    SCOPED_TRACE("key \"" + sample.key + "\"");
    constexpr int kFallback = -424242;
    EXPECT_TRUE(store.has(sample.key));
    const int* i = std::get_if<int>(&sample.value);
    const float* f = std::get_if<float>(&sample.value);
    EXPECT_EQ(store.readInt(sample.key, kFallback), i ? *i : kFallback);
    EXPECT_EQ(store.readFloat(sample.key), f ? *f : 0.0f);

    const auto entry = store.describe(sample.key);
    ASSERT_TRUE(entry.has_value());
    const auto type = i ? KeyStore::Entry::Type::Int
                        : (f ? KeyStore::Entry::Type::Float : KeyStore::Entry::Type::Text);
    EXPECT_EQ(entry->type, type);
    EXPECT_EQ(entry->text, sample.text);
}

}  // namespace bl::test
