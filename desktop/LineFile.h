// A text file written one line at a time, each line handed to the system at
// once, so that a crash still leaves everything up to the last line. The
// desktop's --record and --trace write through it. The first failed write (a
// full disk, a reader that went away) is reported in one line on standard
// error and ends the writing: a file with a gap in it would be a wrong
// account. A line the disk took only part of is cut off again, so the file
// ends at its last whole line (where the file can be cut: not a pipe). The
// game goes on; failed() tells the program's exit code.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Creates or empties the file. A FIFO with no reader is refused rather
    // than waited for. False, with one error line naming `what`, when it cannot.
    bool open(const std::string& path, const char* what);
    bool isOpen() const { return fd_ >= 0; }
    void write(std::string_view line);
    bool failed() const { return failed_; }

private:
    void fail(const char* why, bool torn);

    int fd_ = -1;
    off_t whole_ = 0;  // the bytes of the whole lines written
    bool failed_ = false;
    std::string path_;
    const char* what_ = "";
};

}  // namespace engine
