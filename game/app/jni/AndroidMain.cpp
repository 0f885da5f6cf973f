// Binds the Android host's native entries to this game: the first usable
// surface starts it (the counterpart of desktop/main.cpp).
#include "NativeHost.h"
#include "app/GameApplication.h"

void engine::android::startGame(int width, int height) { hiddenten::nativeInit(width, height); }
