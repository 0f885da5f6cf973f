// The commands the game hands to the host application.
#pragma once

namespace hiddenten {

// The advertising unit identifier: the game's one setting, fixed at build time.
extern const char* const advertisingUnitId;

inline constexpr const char* kMoreCommand = "more";

void sendHostCommand(const char* command);

}  // namespace hiddenten
