/*
 * Lookups by key go through find and writes through put, both working on one ordered map whose
 * values carry their own type. A write replaces value and type together, and a typed read succeeds
 * only while the stored type matches. Nothing here can refuse a write, so the write methods report
 * true.
 */
#include "platform/store/MemoryKeyStore.h"

#include <charconv>

namespace bl {

int MemoryKeyStore::readInt(const std::string& key, int fallback) const {
    const Value* value = find(key);
    // Types are not converted: after writeFloat("a", 1.5f), readInt("a", 7) gives 7, not 1,
    // although has("a") is true.
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : fallback;
}

float MemoryKeyStore::readFloat(const std::string& key) const {
    const Value* value = find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : 0.0f;
}

bool MemoryKeyStore::writeInt(const std::string& key, int value) {
    put(key, value);
    return true;
}

bool MemoryKeyStore::writeFloat(const std::string& key, float value) {
    put(key, value);
    return true;
}

bool MemoryKeyStore::writeText(const std::string& key, const std::string& value) {
    put(key, value);
    return true;
}

bool MemoryKeyStore::has(const std::string& key) const { return find(key) != nullptr; }

std::optional<KeyStore::Entry> MemoryKeyStore::describe(const std::string& key) const {
    const Value* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (const int* i = std::get_if<int>(value)) {
        return Entry{Entry::Type::Int, std::to_string(*i)};
    }
    if (const float* f = std::get_if<float>(value)) {
        // The shortest text that reads back as the same float, so snapshots stay stable.
        char text[32];
        // to_chars adds no terminating zero, so the string must end at result.ptr. The shortest
        // form of a float fits in 32 characters.
        auto result = std::to_chars(text, text + sizeof text, *f);
        return Entry{Entry::Type::Float, std::string(text, result.ptr)};
    }
    // Int and float are ruled out above, so this get cannot throw.
    return Entry{Entry::Type::Text, std::get<std::string>(*value)};
}

std::vector<std::string> MemoryKeyStore::keys() const {
    std::vector<std::string> names;
    names.reserve(m_values.size());
    // The map iterates in key order, so the names come out sorted.
    for (const auto& [name, value] : m_values) {
        names.push_back(name);
    }
    return names;
}

const MemoryKeyStore::Value* MemoryKeyStore::find(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void MemoryKeyStore::put(const std::string& key, Value value) {
    m_values.insert_or_assign(key, std::move(value));
}

}  // namespace bl
