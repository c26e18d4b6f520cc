/*
 * Gives each tracked instance a slot at construction, last freed first, and takes it back at
 * destruction.
 */
#include "platform/core/Handle.h"

#include <vector>

namespace bl {

namespace {

// Never destroyed: a tracked static object may die after this file's statics.
struct Table {
    std::vector<Tracked::Slot> slots;
    std::vector<uint32_t> free;
};

Table& table() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

Tracked::Tracked() {
    Table& t = table();
    if (t.free.empty()) {
        m_slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // Growing may move the storage, so the pointer that lookup reads must be refreshed.
        s_slots = t.slots.data();
        s_count = static_cast<uint32_t>(t.slots.size());
    } else {
        m_slot = t.free.back();
        t.free.pop_back();
    }
    s_slots[m_slot].target = this;
    m_generation = s_slots[m_slot].generation;
}

Tracked::~Tracked() {
    Slot& s = s_slots[m_slot];
    s.target = nullptr;
    // A handle made at generation 1 misses once the slot is at 2.
    ++s.generation;
    table().free.push_back(m_slot);
}

}  // namespace bl
