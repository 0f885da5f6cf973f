// One-way text commands to the host application (advertising, "more").
#pragma once

#include <string_view>

namespace engine {

class HostChannel {
public:
    virtual ~HostChannel() = default;
    virtual void openURL(std::string_view command) = 0;
};

class Engine;

// Hands a command to the engine's host channel; the command is an event as
// well. Without a channel and without an event sink it is written to the log.
void openURL(Engine& engine, std::string_view command);

}  // namespace engine
