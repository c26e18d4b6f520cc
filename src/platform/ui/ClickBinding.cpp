/*
 * Runs and stores event bindings. Loading checks the target, the operation and any constant
 * argument against the target's class, so most mistakes show up when the scene is read. Invoking
 * resolves the target and operation again, because the target may have been destroyed since.
 * "SetActive" takes its own branch throughout, as it acts on an object and not on a component.
 */
#include "platform/ui/ClickBinding.h"

#include "platform/core/Engine.h"

namespace bl {

namespace {

// Resolves nothing: constant arguments hold no references once the scene has loaded.
class NoReferences : public RefResolver {
public:
    Object* findObject(std::string_view) const override { return nullptr; }
};

}  // namespace

// Passes a null event value, so only a constant argument can supply one.
std::string ClickBinding::invoke() const { return invoke(nullptr); }

std::string ClickBinding::invoke(const Json& eventValue) const {
    if (operation == kSetActive) {
        Object* o = targetObject.get();
        if (!o) return "the object to switch is gone";
        // A constant wins over the event's value; a slider's number is not a boolean, so it is
        // refused here.
        const Json& arg = argument.is_null() ? eventValue : argument;
        if (!arg.is_boolean()) return "'SetActive' needs true or false";
        o->setActive(arg.get<bool>());
        return {};
    }
    Component* c = target.get();
    if (!c) return "the target of '" + operation + "' is gone";
    const ClassInfo* info = c->classInfo();
    const OperationInfo* op = info ? info->operation(operation) : nullptr;
    if (!op) return c->describe() + " has no operation '" + operation + "'";
    const Json& arg = argument.is_null() ? eventValue : argument;
    // Only a missing argument is caught here; errors from the operation itself come back through
    // err.
    if (op->argument && arg.is_null()) return "'" + operation + "' needs an argument";
    std::string err;
    c->engine().guarded(*c, operation.c_str(),
                        [&] { err = op->invoke(info->self(c), arg, NoReferences{}); });
    return err;
}

Json CodecFor<ClickBinding>::save(const void* v) const {
    const auto& b = *static_cast<const ClickBinding*>(v);
    // Only the handle that matches the operation is written, since the other is not used.
    Json target = b.operation == ClickBinding::kSetActive
                      ? codecOf<ObjectHandle>().save(&b.targetObject)
                      : codecOf<Handle<Component>>().save(&b.target);
    Json out = {{"target", target}, {"operation", b.operation}};
    if (!b.argument.is_null()) out["argument"] = b.argument;
    return out;
}

// Fills a local binding and assigns it to the destination only at the end, so a failed load leaves
// the old value unchanged.
std::string CodecFor<ClickBinding>::load(void* v, const Json& in, const RefResolver& refs) const {
    if (!in.is_object()) return "expected {\"target\": ..., \"operation\": ...}";
    ClickBinding b;
    const Json* target = nullptr;
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it.key() == "target") {
            // Only remembered for now: keys may come in any order, and the operation decides
            // whether the target is read as an object or a component.
            target = &it.value();
        } else if (it.key() == "operation") {
            if (!it.value().is_string()) return "operation: expected text";
            b.operation = it.value().get<std::string>();
        } else if (it.key() == "argument") {
            b.argument = it.value();
        } else {
            return "unknown key '" + it.key() + "' of an event binding";
        }
    }
    if (!target) return "an event binding needs a target";
    if (b.operation == ClickBinding::kSetActive) {
        std::string err = codecOf<ObjectHandle>().load(&b.targetObject, *target, refs);
        if (!err.empty()) return "target: " + err;
        if (!b.targetObject) return "an event binding needs a target";
        // The argument may be left out, in which case the event's value is used at invoke time.
        if (!b.argument.is_null() && !b.argument.is_boolean()) {
            return "argument: 'SetActive' takes true or false";
        }
        *static_cast<ClickBinding*>(v) = std::move(b);
        return {};
    }
    std::string err = codecOf<Handle<Component>>().load(&b.target, *target, refs);
    if (!err.empty()) return "target: " + err;
    Component* c = b.target.get();
    if (!c) return "an event binding needs a target";
    const ClassInfo* info = c->classInfo();
    const OperationInfo* op = info ? info->operation(b.operation) : nullptr;
    if (!op) return c->className() + " has no operation '" + b.operation + "'";
    if (!b.argument.is_null()) {
        if (!op->argument) return "'" + b.operation + "' takes no argument";
        // Checked with the loader's resolver, while invoke later passes NoReferences.
        err = op->check(b.argument, refs);
        if (!err.empty()) return "argument: " + err;
    }
    *static_cast<ClickBinding*>(v) = std::move(b);
    return {};
}

}  // namespace bl
