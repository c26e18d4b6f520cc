#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bl {

// The game's saved data: integer, float and text values by key. Reads give the default when
// the key is absent; a write is visible to every later read at once. No key is ever deleted.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    virtual int readInt(const std::string& key, int fallback) const = 0;
    virtual float readFloat(const std::string& key) const = 0;  // 0 when absent
    // Each write returns whether the value reached the save. A value the save refused is still
    // seen by later reads, and saving it is tried again at the next write and at each flush.
    virtual bool writeInt(const std::string& key, int value) = 0;
    virtual bool writeFloat(const std::string& key, float value) = 0;
    virtual bool writeText(const std::string& key, const std::string& value) = 0;
    virtual bool has(const std::string& key) const = 0;
    // Saves what earlier writes could not, then forces every written value onto durable storage.
    virtual void flush() = 0;
    // While values are waiting to be saved, or the save cannot be written at all, one sentence
    // for the player saying so; empty otherwise.
    virtual std::string saveNotice() const { return {}; }
    // Whether every value written so far has reached the save.
    virtual bool allSaved() const { return true; }

    // What is stored under a key, as text, for the console and snapshots; empty when absent.
    struct Entry {
        enum class Type { Int, Float, Text } type;
        std::string text;
    };
    virtual std::optional<Entry> describe(const std::string& key) const = 0;
    virtual std::vector<std::string> keys() const = 0;
};

}  // namespace bl
