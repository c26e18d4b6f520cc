#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/store/KeyStore.h"

namespace bl {

// Keeps every value in memory only: the store tests use, and the fallback when no save file
// can be made. A key holds one value of one type; a typed read of another type reads as absent.
class MemoryKeyStore : public KeyStore {
public:
    using Value = std::variant<int, float, std::string>;

    int readInt(const std::string& key, int fallback) const override;
    float readFloat(const std::string& key) const override;
    bool writeInt(const std::string& key, int value) override;
    bool writeFloat(const std::string& key, float value) override;
    bool writeText(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) const override;
    void flush() override {}
    std::optional<Entry> describe(const std::string& key) const override;
    std::vector<std::string> keys() const override;

    // The stored value itself, or null when absent.
    const Value* find(const std::string& key) const;
    void put(const std::string& key, Value value);

private:
    std::map<std::string, Value> m_values;
};

}  // namespace bl
