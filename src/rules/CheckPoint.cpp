#include "rules/CheckPoint.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Activation.h"
#include "state/SceneVocabulary.h"

namespace busline {

void CheckPoint::describe(bl::Table<CheckPoint>& t) {
    t.field("objectToActive", &CheckPoint::objectToActive)
        .field("effect", &CheckPoint::effect)
        .field("shineSound", &CheckPoint::shineSound);
}

void CheckPoint::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    if (bl::AudioSource* sound = shineSound.get()) sound->Play();
    object().setActive(false);
    if (bl::Object* fx = effect.get()) {
        // The effect stays where the checkpoint stood, though the checkpoint is gone.
        fx->setParent(nullptr);
        fx->setActive(true);
    }
    // A delayed call outlives the deactivation of the checkpoint.
    callAfter(effectSeconds, [this] { EffectDestroy(); });
    bl::activate(objectToActive);
}

void CheckPoint::EffectDestroy() {
    if (bl::Object* fx = effect.get()) fx->destroy();
}

}  // namespace busline
