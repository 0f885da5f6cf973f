// A test's scratch folder: its name carries the process id (copies of a suite
// run at once never share one) and a count (two folders of one process
// differ), and it is removed with everything in it when the object goes, by
// the process that made it (a forked child leaves its parent's alone).
// Header-only, so that suites which take no test_support (the content tests)
// use it too.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class ScratchFolder {
public:
    // base/what-PID-N, made empty; base is made when missing.
    ScratchFolder(const std::filesystem::path& base, const std::string& what) {
        static std::atomic<int> made{0};
        dir_ = base / (what + "-" + std::to_string(owner_) + "-" + std::to_string(made++));
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        std::filesystem::create_directories(dir_);
    }
    // In the system's temporary folder.
    explicit ScratchFolder(const std::string& what)
        : ScratchFolder(std::filesystem::temp_directory_path(), what) {}
    ~ScratchFolder() {
        if (getpid() != owner_) return;
        std::error_code ignored;  // a destructor reports nothing; a folder already gone is fine
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    // A file's path in the folder.
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

private:
    pid_t owner_ = getpid();
    std::filesystem::path dir_;
};

// One folder for the files that helpers make many times a test (scripts,
// captured output), in the system's temporary folder; removed at the process's exit.
inline const ScratchFolder& processScratchFolder() {
    static const ScratchFolder folder("hiddenten-tests");
    return folder;
}

}  // namespace testing_support
