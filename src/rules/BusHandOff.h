#pragma once

namespace bl {
class Object;
}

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
};

}  // namespace busline
