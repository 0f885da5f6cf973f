#include "engine/HostChannel.h"

#include <string>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {
namespace {
HostChannel* gHost = nullptr;
}

void setHostChannel(HostChannel* channel) { gHost = channel; }

void openURL(std::string_view command) {
    if (trace::active()) trace::emit("host " + std::string(command));
    if (gHost) {
        gHost->openURL(command);
    } else if (!trace::active()) {
        log("host command: %.*s", int(command.size()), command.data());
    }
}

}  // namespace engine
