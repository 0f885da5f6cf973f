// What the desktop JVM's stand-in for OpenSL ES (OpenSLStandIn.cpp) has seen,
// for the tests to look at: which objects were made and what each player is
// doing. The stand-in plays nothing and keeps no time: a buffer enqueued stays
// queued until the player clears it or goes.
#pragma once

#include <cstddef>

namespace engine::android::standin {

struct OpenSLCounts {
    int enginesLive = 0;
    int playersMade = 0;  // ever, since the process started
    int playersLive = 0;
    int streamsLive = 0;  // file-descriptor players
    int streamsPlaying = 0;
    int queuesLive = 0;          // buffer-queue players
    int queuesPlaying = 0;       // in the playing state (an empty queue is silence)
    int buffersQueued = 0;       // on live buffer-queue players
    int buffersEnqueued = 0;     // ever
    int lowestStreamVolume = 0;  // millibels, of the live streams (0 when none)
};

OpenSLCounts openSLCounts();

}  // namespace engine::android::standin
