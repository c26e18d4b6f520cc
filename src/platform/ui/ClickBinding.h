#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace bl {

// One entry of a button's or slider's event list: an operation of a target component, with an
// optional constant argument. The operation "SetActive" (true or false) switches the target
// object itself, which is how panels open and close without code.
struct ClickBinding {
    static constexpr const char* kSetActive = "SetActive";

    Handle<Component> target;
    ObjectHandle targetObject;  // for "SetActive"
    std::string operation;
    Json argument;  // null when the operation takes none, or to pass the event's own value

    // Calls the operation; empty on success, otherwise why it could not be called.
    std::string invoke() const;
    // Calls an operation that takes the event's value (a slider's) unless a constant is set.
    std::string invoke(const Json& eventValue) const;
};

// Written as {"target": "/Canvas/Panel#UiManager", "operation": "Pause", "argument": 2}.
template <>
struct CodecFor<ClickBinding> : Codec {
    std::string typeName() const override { return "event binding"; }
    Json save(const void* v) const override;
    std::string load(void* v, const Json& in, const RefResolver& refs) const override;
};

}  // namespace bl
