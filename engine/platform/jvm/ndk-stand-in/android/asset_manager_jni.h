// The desktop JVM's stand-in for the NDK's asset_manager_jni.h (see asset_manager.h beside it).
#pragma once

#include <jni.h>

#include "asset_manager.h"

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);
