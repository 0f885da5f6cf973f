// Binds the Android host's native entries to this game: the first usable
// surface starts it (the counterpart of desktop/main.cpp).
#include "NativeHost.h"
#include "app/GameApplication.h"
#include "common/Sound.h"
#include "levels/LevelLayout.h"

void engine::android::startGame(int width, int height) { hiddenten::nativeInit(width, height); }

std::vector<std::string> engine::android::effectFiles() {
    return {hiddenten::kTapSound, hiddenten::levellayout::kCorrectSound,
            hiddenten::levellayout::kWrongSound, hiddenten::levellayout::kFinishSound};
}
