#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Reflection.h"

namespace busline {

// A designer's record of one garage bus; the list index is the garage index.
struct Businfo {
    static constexpr const char* recordName = "Businfo";

    bl::ObjectHandle busModel;  // the showroom model
    std::string busName;        // first half of the bus's lock key
    int32_t isBusLocked = 0;    // default of the lock key; cleared in memory by purchase or video
    int32_t busPrice = 0;

    static void describe(bl::Table<Businfo>& t) {
        t.field("busModel", &Businfo::busModel)
            .field("busName", &Businfo::busName)
            .field("isBusLocked", &Businfo::isBusLocked)
            .field("busPrice", &Businfo::busPrice);
    }
};

}  // namespace busline
