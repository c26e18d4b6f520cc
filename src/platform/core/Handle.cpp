/*
 * Keeps the process-wide slot table behind handles: construction claims a slot, destruction
 * empties it for reuse, and lookup compares generations to tell a live target from a dead one.
 */
#include "platform/core/Handle.h"

#include <vector>

namespace bl {
namespace {

struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};

// All game logic runs on the main thread, so the table needs no lock.
std::vector<Slot>& slots() {
    static std::vector<Slot> table;
    return table;
}

std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> list;
    return list;
}

}  // namespace

Tracked::Tracked() {
    auto& table = slots();
    auto& free = freeSlots();
    if (free.empty()) {
        m_slot = static_cast<uint32_t>(table.size());
        table.push_back({});
    } else {
        m_slot = free.back();
        free.pop_back();
    }
    table[m_slot].target = this;
    m_generation = table[m_slot].generation;
}

Tracked::~Tracked() {
    Slot& s = slots()[m_slot];
    s.target = nullptr;
    // A handle to slot 3, generation 1, stops matching here, and the next object in slot 3 gets
    // generation 2, so the old handle still reads as empty.
    ++s.generation;
    freeSlots().push_back(m_slot);
}

Tracked* Tracked::lookup(uint32_t slot, uint32_t generation) {
    const auto& table = slots();
    if (slot >= table.size()) return nullptr;
    const Slot& s = table[slot];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace bl
