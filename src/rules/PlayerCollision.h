#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bl {
class AudioSource;
class Text;
}  // namespace bl

namespace busline {

// On the parking bus: every touch of an obstacle counts, warns and crashes, and enough of
// them fail the level; the finish bay stops the bus and wins it.
class PlayerCollision : public bl::Component {
public:
    int hitCount = 0;
    int maxHits = 3;
    std::string collisionSound;
    bl::ObjectHandle warningText;
    bl::ObjectHandle effect;
    // The sad panel's title, which the timed-out failure also uses: a failure on obstacles
    // writes its own cause there.
    bl::Handle<bl::Text> failTitle;
    // Seconds each parking level's end cut-scene plays, by level index.
    std::vector<float> levelWaitTimes = std::vector<float>(10, 0.0f);

    static constexpr const char* tooManyHits = "Too many hits";
    static constexpr double warningSeconds = 2;
    // A touch of the same obstacle this soon after the last one is the same knock (the bus
    // bouncing back onto it), not another hit.
    static constexpr double sameKnockSeconds = 0.5;

    // The name of the obstacle touched last, for the run's reports.
    const std::string& lastHit() const { return m_lastHit; }

    void onFirstFrame() override;
    void onContact(bl::Object& other) override;
    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<PlayerCollision>& t);

private:
    bl::Sequence HideWarningText(double delay);
    bl::Sequence GameFail();
    bl::Sequence GameWin();
    // Notes the touch of `other` now; true when it belongs to the knock before it.
    bool sameKnock(bl::Object& other);

    bl::Handle<bl::AudioSource> audioSource;
    std::string m_lastHit;
    struct Touch {
        bl::ObjectHandle obstacle;
        double at = 0;
    };
    std::vector<Touch> m_touches;
};

}  // namespace busline
