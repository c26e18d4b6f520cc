#pragma once

#include "app/headless/Selectors.h"
#include "platform/store/KeyStore.h"

namespace busline {

// Everything a script may want to look at, as one JSON value: the active scene, the clocks, the
// active objects in hierarchy order with their components' fields, the saved keys and the
// registered statics.
bl::Json takeSnapshot(bl::Engine& engine, const bl::Registry& registry, const Selectors& selectors);

// A stored key as JSON: a whole number, a number or text, after its type.
bl::Json keyValue(const bl::KeyStore::Entry& entry);
const char* keyTypeName(bl::KeyStore::Entry::Type type);

}  // namespace busline
