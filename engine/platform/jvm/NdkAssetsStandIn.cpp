// The desktop JVM's stand-in for the NDK's asset manager: the JVM harness's
// android.content.res.AssetManager names a folder (its field "folder"), which
// plays the APK's assets; each asset is a whole file of it (start 0), opened
// as the NDK does, a descriptor of its own per call.
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct AAssetManager {
    std::string folder;
};

struct AAsset {
    std::string path;
};

namespace {

// Kept for the process, as the NDK's manager lives with its Java object.
std::map<std::string, std::unique_ptr<AAssetManager>>& managers() {
    static std::map<std::string, std::unique_ptr<AAssetManager>> kept;
    return kept;
}

std::vector<std::unique_ptr<AAsset>>& openAssets() {
    static std::vector<std::unique_ptr<AAsset>> open;
    return open;
}

}  // namespace

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
    if (!assetManager) return nullptr;
    jclass type = env->GetObjectClass(assetManager);
    jfieldID field = env->GetFieldID(type, "folder", "Ljava/lang/String;");
    env->DeleteLocalRef(type);
    if (!field) {
        env->ExceptionClear();
        return nullptr;
    }
    auto* text = static_cast<jstring>(env->GetObjectField(assetManager, field));
    const char* chars = text ? env->GetStringUTFChars(text, nullptr) : nullptr;
    const std::string folder = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    if (text) env->DeleteLocalRef(text);
    auto& slot = managers()[folder];
    if (!slot) slot = std::make_unique<AAssetManager>(AAssetManager{folder});
    return slot.get();
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
    if (!mgr || !filename) return nullptr;
    const std::string path = mgr->folder + "/" + filename;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    openAssets().push_back(std::make_unique<AAsset>(AAsset{path}));
    return openAssets().back().get();
}

int AAsset_openFileDescriptor64(AAsset* asset, off64_t* outStart, off64_t* outLength) {
    const int fd = ::open(asset->path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    *outStart = 0;
    *outLength = info.st_size;
    return fd;
}

void AAsset_close(AAsset* asset) {
    std::erase_if(openAssets(), [asset](const auto& a) { return a.get() == asset; });
}
