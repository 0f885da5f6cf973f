/*
 * Passes a command from the game to the host: it is emitted as an event first, then handed to the
 * host channel, or logged if there is neither channel nor event sink.
 */
#include "engine/HostChannel.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void openURL(Engine& engine, std::string_view command) {
    EngineEvent event;
    event.kind = EngineEvent::Kind::HostCommand;
    event.text = std::string(command);
    engine.emit(event);
    if (HostChannel* host = engine.hostChannel()) {
        host->openURL(command);
    } else if (!engine.hasEventSink()) {
        log(engine, "host command: %.*s", int(command.size()), command.data());
    }
}

}  // namespace engine
