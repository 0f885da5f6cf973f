// Builds the fifteen level classes from the one implementation.
#include "levels/LevelScenes.h"

#include "common/Sound.h"
#include "engine/Log.h"
#include "levels/LevelClockAndBoard.ipp"
#include "levels/LevelCreation.ipp"
#include "levels/LevelHints.ipp"
#include "levels/LevelPlay.ipp"
#include "levels/LevelPopups.ipp"

namespace hiddenten {

// An ordinary function, not a template, so its one definition sits here. MUSIC is logged before
// the sound starts, whatever its value.
void clickedSound3() {
    engine::log("%d", MUSIC);
    playTapSound();
}

// These match the extern template lines in the header, so a new level needs a line in both.
// Members whose requires clause fails are left out: level 1 gets no clickedSound4.
template class LevelSceneT<1>;
template class LevelSceneT<2>;
template class LevelSceneT<3>;
template class LevelSceneT<4>;
template class LevelSceneT<5>;
template class LevelSceneT<6>;
template class LevelSceneT<7>;
template class LevelSceneT<8>;
template class LevelSceneT<9>;
template class LevelSceneT<10>;
template class LevelSceneT<11>;
template class LevelSceneT<12>;
template class LevelSceneT<13>;
template class LevelSceneT<14>;
template class LevelSceneT<15>;

}  // namespace hiddenten
