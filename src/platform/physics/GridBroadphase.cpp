/*
 * Keeps a ground grid in step with Bullet's tree of resting leaves and uses it to find the pairs
 * of a moved leaf. A leaf enters through rest() once calculateOverlappingPairs() has settled it,
 * and leaves through wake() when it moves or is destroyed. setAabb() lets Bullet move the leaf
 * without pairing, then pairs it through meetResting() and a walk of the moving tree. The slots,
 * the cell lists and m_slotOf describe the same set of leaves and must change together.
 */
#include "platform/physics/GridBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

// Bullet's own pairing of two leaves, for the walk of the moving tree.
struct Pairing : btDbvt::ICollide {
    explicit Pairing(btDbvtBroadphase& into) : broadphase(into) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        // The moving tree holds the moved leaf too, so the walk meets it against itself.
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
};

}  // namespace

GroundCells GridBroadphase::cellsOf(const btDbvtVolume& v) {
    return GroundCells::of(v.Mins().x(), v.Mins().z(), v.Maxs().x(), v.Maxs().z(), kCell);
}

void GridBroadphase::rest(btDbvtProxy* proxy) {
    uint32_t slot;
    if (m_free.empty()) {
        slot = uint32_t(m_resting.size());
        m_resting.emplace_back();
    } else {
        slot = m_free.back();
        m_free.pop_back();
    }
    ++m_restingChanges;
    // Taken only now, because emplace_back() above may have moved the whole vector.
    Resting& r = m_resting[slot];
    r.proxy = proxy;
    r.volume = proxy->leaf->volume;
    r.seen = 0;
    m_slotOf[proxy] = slot;
    const GroundCells range = cellsOf(r.volume);
    // Bounds over many cells go into one list that each query reads: 8 by 8 cells is 64 and still
    // filed, 9 by 8 is 72 and wide.
    if (range.count() > kMaxCells) {
        m_wide.push_back(slot);
        return;
    }
    range.each([&](uint64_t key) { m_cells[key].push_back(slot); });
}

void GridBroadphase::wake(btDbvtProxy* proxy) {
    auto it = m_slotOf.find(proxy);
    if (it == m_slotOf.end()) return;
    ++m_restingChanges;
    const uint32_t slot = it->second;
    m_slotOf.erase(it);
    Resting& r = m_resting[slot];
    auto drop = [slot](std::vector<uint32_t>& list) {
        list.erase(std::find(list.begin(), list.end(), slot));
    };
    // The cells come from the volume stored by rest(), not from the leaf, so they are the very
    // lists the slot was filed in. drop() relies on that: it erases what it finds without checking
    // that it found anything.
    const GroundCells range = cellsOf(r.volume);
    if (range.count() > kMaxCells) {
        drop(m_wide);
    } else {
        range.each([&](uint64_t key) { drop(m_cells[key]); });
    }
    r.proxy = nullptr;
    m_free.push_back(slot);
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // The stage must be read before Bullet frees the proxy. STAGECOUNT marks a leaf in the resting
    // tree.
    if (proxy->stage == STAGECOUNT) wake(proxy);
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet is about to advance the stage and move this list into the resting tree, relinking the
    // proxies as it goes. They are noted first and filed afterwards, when each has its new leaf.
    m_settling.clear();
    for (btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1])
        m_settling.push_back(p);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    for (btDbvtProxy* p : m_settling)
        rest(p);
}

void GridBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Bullet moves the leaf and its stage; with the pairing deferred it walks no tree, and the
    // walks are done here if it would have done them.
    const bool wasResting = proxy->stage == STAGECOUNT;
    if (wasResting) wake(proxy);
    const auto updates = m_updates_done;
    const bool deferred = m_deferedcollide;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = deferred;
    // A leaf that left the resting tree always needs pairing. Otherwise m_updates_done tells
    // whether Bullet refitted the leaf; a move within its enlarged bounds leaves the count alone
    // and makes no new pairs.
    if (deferred || !(wasResting || m_updates_done != updates)) return;
    meetResting(proxy);
    Pairing pairing(*this);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairing);
}

void GridBroadphase::meetResting(btDbvtProxy* proxy) {
    const btDbvtVolume& volume = proxy->leaf->volume;
    ++m_query;
    m_found.clear();
    auto take = [&](uint32_t slot) {
        Resting& r = m_resting[slot];
        // A leaf over several cells turns up once per cell, and the query number lets it count
        // once. The grid ignores height, so the full bounds are tested below.
        if (r.seen == m_query) return;
        r.seen = m_query;
        if (Intersect(r.volume, volume)) m_found.push_back(slot);
    };
    for (uint32_t slot : m_wide)
        take(slot);
    const GroundCells range = cellsOf(volume);
    if (range.count() > kMaxCells) {
        for (uint32_t slot = 0; slot < m_resting.size(); ++slot) {
            if (m_resting[slot].proxy) take(slot);
        }
    } else {
        range.each([&](uint64_t key) {
            auto it = m_cells.find(key);
            if (it == m_cells.end()) return;
            for (uint32_t slot : it->second)
                take(slot);
        });
    }
    // The walk counts every leaf it meets; the pair cache refuses the pairs its filter rules
    // out and keeps those it already has as they are, so only new pairs depend on the order.
    m_newpairs += int(m_found.size());
    m_fresh.clear();
    for (uint32_t slot : m_found) {
        btDbvtProxy* other = m_resting[slot].proxy;
        if (m_paircache->needsBroadphaseCollision(other, proxy) &&
            !m_paircache->findPair(other, proxy)) {
            m_fresh.push_back(other);
        }
    }
    if (m_fresh.size() > 1) {
        std::sort(m_fresh.begin(), m_fresh.end(), [](const btDbvtProxy* a, const btDbvtProxy* b) {
            return walkedBefore(a->leaf, b->leaf);
        });
    }
    for (btDbvtProxy* other : m_fresh)
        m_paircache->addOverlappingPair(other, proxy);
}

bool GridBroadphase::walkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
    // Bullet's walk takes a node's second child before its first. Below the nodes' nearest
    // common parent, the one under the second child comes first.
    auto depth = [](const btDbvtNode* n) {
        int d = 0;
        for (; n->parent; n = n->parent)
            ++d;
        return d;
    };
    // Both nodes are raised to the same depth, then climb together until they are siblings. With
    // leaves at depths 5 and 3, the first climbs two levels before they are compared.
    int da = depth(a);
    int db = depth(b);
    for (; da > db; --da)
        a = a->parent;
    for (; db > da; --db)
        b = b->parent;
    if (a == b) return false;
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a == a->parent->childs[1];
}

}  // namespace bl
