/*
 * Writes one boolean parameter to a list of animators on enabling and its opposite on disabling;
 * an empty parameter name does nothing.
 */
#include "platform/anim/AnimatorFlag.h"

namespace bl {

void AnimatorFlag::onEnabled() { set(value); }

void AnimatorFlag::onDisabled() { set(!value); }

void AnimatorFlag::set(bool on) {
    if (parameter.empty()) return;
    for (const Handle<Animator>& a : animators) {
        if (Animator* animator = a.get()) animator->setBool(parameter, on);
    }
}

}  // namespace bl
