// The game's content read in place from the APK's assets (AAssetManager):
// each file is a range of the APK itself, opened through an asset file
// descriptor, so nothing is copied at the first start or after an update, and
// players that read a descriptor (OpenSL ES) get the same range. That needs
// the content stored uncompressed in the APK (noCompress in app/build.gradle);
// a compressed one is refused with one error line that says so.
#pragma once

#include <jni.h>

#include "engine/ContentFile.h"

struct AAssetManager;

namespace engine::android {

class ApkAssets final : public engine::ContentPackage {
public:
    // Holds the host's Java AssetManager, which keeps the native one alive.
    ApkAssets(JNIEnv* env, jobject assetManager);
    ~ApkAssets() override;
    ApkAssets(const ApkAssets&) = delete;
    ApkAssets& operator=(const ApkAssets&) = delete;

    bool usable() const { return manager_ != nullptr; }
    engine::ContentRange open(const std::string& path, std::string& why) const override;

private:
    JavaVM* vm_ = nullptr;
    jobject java_ = nullptr;  // a global reference
    AAssetManager* manager_ = nullptr;
};

}  // namespace engine::android
