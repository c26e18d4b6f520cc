/*
 * Runs one set of checks against both the in-memory store and the SQLite store, so the two keep
 * the same contract. Each Kind supplies a static make(), which the fixture calls once per test
 * with the test's own folder.
 */
#include <algorithm>
#include <memory>

#include "StoreTestSupport.h"
#include "platform/store/SqliteKeyStore.h"

namespace bl::test {
namespace {

struct InMemory {
    static std::unique_ptr<KeyStore> make(const fs::path&) {
        return std::make_unique<MemoryKeyStore>();
    }
};

struct InSqliteFile {
    static std::unique_ptr<KeyStore> make(const fs::path& dir) {
        auto opened = SqliteKeyStore::open(dir / "save.db");
        EXPECT_EQ(opened.problem, "");
        // The move is needed: a member of a local variable is not moved implicitly, and unique_ptr
        // cannot be copied.
        return std::move(opened.store);
    }
};

// What every store does, whatever keeps the values.
template <typename Kind>
class KeyStoreTest : public TempDirTest {
protected:
    void SetUp() override {
        // Must run first, since make() below is given the folder.
        TempDirTest::SetUp();
        m_store = Kind::make(dir());
        ASSERT_NE(m_store, nullptr);
    }
    KeyStore& store() { return *m_store; }

private:
    std::unique_ptr<KeyStore> m_store;
};

using Kinds = ::testing::Types<InMemory, InSqliteFile>;
TYPED_TEST_SUITE(KeyStoreTest, Kinds);

TYPED_TEST(KeyStoreTest, EveryValueReadsBackAsWritten) {
    std::vector<std::string> keys;
    for (const Sample& sample : samples()) {
        write(this->store(), sample.key, sample.value);
        keys.push_back(sample.key);
    }
    // Reading starts only after all writes are done, so a write that disturbs an earlier key is
    // noticed.
    for (const Sample& sample : samples()) {
        expectHolds(this->store(), sample);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(this->store().keys(), keys);
}

TYPED_TEST(KeyStoreTest, AbsentKeyReadsAsDefaults) {
    this->store().writeInt("coins", 5);

    // Keys are case-sensitive: "Coins" stays absent although "coins" is stored.
    EXPECT_FALSE(this->store().has("Coins"));
    EXPECT_EQ(this->store().readInt("Coins", 17), 17);
    EXPECT_EQ(this->store().readFloat("Coins"), 0.0f);
    EXPECT_EQ(this->store().describe("Coins"), std::nullopt);
    EXPECT_EQ(this->store().keys(), std::vector<std::string>{"coins"});
}

TYPED_TEST(KeyStoreTest, WritingAnotherTypeReplacesTheValue) {
    const std::vector<Sample> kinds = {{"", 3, "3"}, {"", 1.5f, "1.5"}, {"", "three", "three"}};
    for (size_t first = 0; first < kinds.size(); ++first) {
        for (size_t second = 0; second < kinds.size(); ++second) {
            Sample last = kinds[second];
            last.key = "key" + std::to_string(first) + std::to_string(second);
            write(this->store(), last.key, kinds[first].value);
            write(this->store(), last.key, last.value);
            expectHolds(this->store(), last);
        }
    }
    // Three kinds in each position give nine keys, "key00" to "key22". A second write that added
    // an entry instead of replacing one would raise the count.
    EXPECT_EQ(this->store().keys().size(), kinds.size() * kinds.size());
}

}  // namespace
}  // namespace bl::test
