// The desktop JVM's stand-in for the NDK's asset manager header: only what
// the APK content package (engine/platform/android/ApkAssets.cpp) uses, with
// the NDK's names and signatures; served from a folder (NdkAssetsStandIn.cpp).
#pragma once

#include <sys/types.h>

typedef struct AAssetManager AAssetManager;
typedef struct AAsset AAsset;

enum {
    AASSET_MODE_UNKNOWN = 0,
    AASSET_MODE_RANDOM = 1,
    AASSET_MODE_STREAMING = 2,
    AASSET_MODE_BUFFER = 3
};

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int mode);
int AAsset_openFileDescriptor64(AAsset* asset, off64_t* outStart, off64_t* outLength);
void AAsset_close(AAsset* asset);
