#pragma once

namespace bl::collision {

// Bullet collision filter groups. Triggers are seen by moving bodies only, so wheel rays and AI
// rays pass through them; pairs that cannot move each other (static and kinematic) never test.
inline constexpr int kStatic = 1 << 0;
inline constexpr int kDynamic = 1 << 1;
inline constexpr int kKinematic = 1 << 2;
inline constexpr int kTrigger = 1 << 3;
inline constexpr int kQuery = 1 << 4;  // rays: wheels and AI look-ahead
inline constexpr int kSolid = kStatic | kDynamic | kKinematic;

inline constexpr int kStaticMask = kDynamic | kQuery;
inline constexpr int kDynamicMask = kSolid | kTrigger | kQuery;
inline constexpr int kKinematicMask = kDynamic | kTrigger | kQuery;
inline constexpr int kTriggerMask = kDynamic | kKinematic;

}  // namespace bl::collision
