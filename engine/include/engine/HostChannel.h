// One-way text commands to the host application (advertising, "more").
#pragma once

#include <string_view>

namespace engine {

class HostChannel {
public:
    virtual ~HostChannel() = default;
    virtual void openURL(std::string_view command) = 0;
};

// Without a host the command is written to the trace (or the log).
void setHostChannel(HostChannel* channel);
void openURL(std::string_view command);

}  // namespace engine
