/*
 * Hands command strings unchanged to engine::openURL and keeps the advertising unit identifier,
 * which a build definition can replace.
 */
#include "common/HostCommands.h"

#include "engine/CurrentEngine.h"
#include "engine/HostChannel.h"

#ifndef HIDDENTEN_ADVERTISING_UNIT_ID
#define HIDDENTEN_ADVERTISING_UNIT_ID "advertising-unit"
#endif

namespace hiddenten {

const char* const advertisingUnitId = HIDDENTEN_ADVERTISING_UNIT_ID;

void sendHostCommand(const char* command) { engine::openURL(command); }

}  // namespace hiddenten
