#pragma once

namespace bl {

// Steering from keys and on-screen arrows, which are all or nothing. Held, it swings towards
// that side at a rate that slows with speed and reaches less of the lock the faster the bus
// goes, so that a key held for a couple of seconds at town speed draws a smooth curve rather
// than a kerb-to-kerb turn; let go, it returns to the centre quicker than it left.
class KeySteering {
public:
    // direction -1 (left), 0 or 1 (right); the bus's speed in m/s; the seconds since the last
    // call. The steering to hand on, in [-1, 1].
    float update(int direction, float speed, float seconds);
    float value() const { return m_value; }

    // The share of full lock a held key reaches at a speed, and how fast it gets there (share
    // a second).
    static float reach(float speed);
    static float rate(float speed);

private:
    float m_value = 0;
};

}  // namespace bl
