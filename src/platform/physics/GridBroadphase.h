#pragma once

// Inside the physics sources only, like Bullet's other headers.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/GroundCells.h"

namespace bl {

// Bullet's two-tree broadphase with a ground grid over its tree of resting leaves (the static
// pieces of a town, and whatever has stood still for a while). When a body's bounds move, Bullet
// walks the whole resting tree for the leaves they meet; here the grid finds the same leaves.
// The pair cache is handed the pairs the walk would make, in the order the walk would make them,
// and they are counted as the walk counts them, so the world steps exactly as with Bullet's own.
class GridBroadphase : public btDbvtBroadphase {
public:
    static constexpr float kCell = 16;  // metres
    static constexpr int kMaxCells = 64;

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Bullet moves the leaves that stood still for two rounds into the resting tree here.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // Changes whenever a leaf joins the resting tree or leaves it.
    uint32_t restingChanges() const { return m_restingChanges; }

private:
    struct Resting {
        btDbvtProxy* proxy = nullptr;  // null while the slot is free
        btDbvtVolume volume;
        uint32_t seen = 0;  // the query that last found it
    };

    static GroundCells cellsOf(const btDbvtVolume& volume);
    void rest(btDbvtProxy* proxy);
    void wake(btDbvtProxy* proxy);
    // What Bullet's walk of the resting tree does for a leaf that moved.
    void meetResting(btDbvtProxy* proxy);
    // Whether a comes before b in Bullet's walk of the resting tree.
    static bool walkedBefore(const btDbvtNode* a, const btDbvtNode* b);

    std::vector<Resting> m_resting;
    std::vector<uint32_t> m_free;
    std::unordered_map<const btDbvtProxy*, uint32_t> m_slotOf;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_wide;
    uint32_t m_query = 0;
    uint32_t m_restingChanges = 0;
    std::vector<uint32_t> m_found;
    std::vector<btDbvtProxy*> m_fresh;
    std::vector<btDbvtProxy*> m_settling;
};

}  // namespace bl
