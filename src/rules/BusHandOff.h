#pragma once

namespace bl {
class Component;
class Object;
}  // namespace bl

namespace busline {

// Taking the bus out of the player's hands and giving it back: the on-screen driving controls,
// the engine and the body's linear drag, which brakes the bus while it is held.
class BusHandOff {
public:
    BusHandOff() = delete;

    static constexpr float releasedDrag = 0.01f;

    static void takeOver(bl::Object* bus, float brakingDrag);
    static void handBack(bl::Object* bus);
    static void setDrag(bl::Object* bus, float drag);
    // Sets the bus at the world position and rotation of `spot`, when there is one.
    static void placeAt(bl::Object& bus, const bl::Object* spot);
    // A point that holds the bus for its cut-scene: takes the bus over with `brakingDrag`,
    // switches off the point's own collider (it fires once) and sets the bus at `spot`.
    static void holdAtPoint(bl::Object& bus, bl::Component& point, const bl::Object* spot,
                            float brakingDrag);
};

}  // namespace busline
