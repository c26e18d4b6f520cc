/*
 * Gives the registry one entry per component type, each under a string spelled exactly like its
 * class; renaming a class alone leaves its string as it was, so data that uses the old name still
 * matches.
 */
#include "platform/audio/AudioClasses.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorFlag.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/anim/CutScene.h"
#include "platform/anim/Turntable.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace bl {

void registerAudioClasses(Registry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
    registry.add<Animator>("Animator");
    registry.add<AnimatorFlag>("AnimatorFlag");
    registry.add<AnimatorPose>("AnimatorPose");
    registry.add<CutScene>("CutScene");
    registry.add<Turntable>("Turntable");
}

}  // namespace bl
