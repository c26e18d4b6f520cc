#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace busline {

// A designer's record of one level of one mode; a mode manager's list index is the level index.
struct LevelInfo {
    static constexpr const char* recordName = "LevelInfo";

    bl::ObjectHandle level;
    bl::ObjectHandle player;  // the level's own bus, when the garage slot is empty
    bl::ObjectHandle startCutScene;
    bl::ObjectHandle endCutScene;
    std::string instruction;
    float camHight = 0;
    float camDistance = 0;
    float camPitch = 0;
    bl::ObjectHandle playerPosition;  // the bus starts at its world position and rotation
    // How the level looks: "morning", "noon", "dusk" or "night", and "clear", "overcast" or
    // "rain". Only the drawing reads them.
    std::string timeOfDay = "noon";
    std::string weather = "clear";

    static void describe(bl::Table<LevelInfo>& t) {
        t.field("level", &LevelInfo::level)
            .field("player", &LevelInfo::player)
            .field("startCutScene", &LevelInfo::startCutScene)
            .field("endCutScene", &LevelInfo::endCutScene)
            .field("instruction", &LevelInfo::instruction)
            .field("camHight", &LevelInfo::camHight)
            .field("camDistance", &LevelInfo::camDistance)
            .field("camPitch", &LevelInfo::camPitch)
            .field("playerPosition", &LevelInfo::playerPosition)
            .field("timeOfDay", &LevelInfo::timeOfDay)
            .field("weather", &LevelInfo::weather);
    }
};

}  // namespace busline
