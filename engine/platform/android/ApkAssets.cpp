#include "ApkAssets.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

#include "JavaVmKeeper.h"

namespace engine::android {

ApkAssets::ApkAssets(JNIEnv* env, jobject assetManager) {
    if (!assetManager) return;
    java_ = env->NewGlobalRef(assetManager);
    manager_ = AAssetManager_fromJava(env, java_);
}

ApkAssets::~ApkAssets() {
    if (!java_) return;
    if (JNIEnv* env = currentEnv()) env->DeleteGlobalRef(java_);
}

engine::ContentRange ApkAssets::open(const std::string& path, std::string& why) const {
    // The asset manager's names have no leading "./" or "/"; pathOf makes ROOT/FILE.
    AAsset* asset =
        manager_ ? AAssetManager_open(manager_, path.c_str(), AASSET_MODE_UNKNOWN) : nullptr;
    if (!asset) {
        why = "not in the APK's assets";
        return {};
    }
    off64_t start = 0, length = 0;
    const int fd = AAsset_openFileDescriptor64(asset, &start, &length);
    AAsset_close(asset);  // the descriptor is the caller's and outlives the asset
    if (fd < 0) {
        why =
            "stored compressed in the APK (it must be stored uncompressed: noCompress in "
            "app/build.gradle)";
        return {};
    }
    // 64-bit offsets and lengths, whatever size_t is (armeabi-v7a).
    if (start < 0 || length < 0 ||
        std::uint64_t(length) > std::numeric_limits<std::size_t>::max()) {
        ::close(fd);
        why = "an asset range that does not fit this system";
        return {};
    }
    return {fd, std::uint64_t(start), std::size_t(length)};
}

}  // namespace engine::android
