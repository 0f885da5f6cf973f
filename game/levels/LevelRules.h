// The numbers of play: what a find pays, what a miss costs, when a level ends.
#pragma once

#include "levels/TapEffects.h"

namespace hiddenten::levelrules {

inline constexpr int kButtonTapMark = 1000;  // a button was tapped; the next miss is free
inline constexpr int kFoundFlag = 123;
inline constexpr int kFindReward = 10;
inline constexpr int kMissPenalty = 5;
inline constexpr int kFoundThumbOpacity = 100;  // of 255
inline constexpr int kFindsToWin = 10;
inline constexpr float kCompletionDelay = 0.5f;  // from the tenth find to the board
inline constexpr float kClockTick = 1.0f;

// The labels a find and a miss float up: their own points, so they cannot drift apart.
inline constexpr FloatingText kRewardText{kFindReward, {255, 255, 0}};
inline constexpr FloatingText kPenaltyText{-kMissPenalty, {255, 0, 0}};

}  // namespace hiddenten::levelrules
