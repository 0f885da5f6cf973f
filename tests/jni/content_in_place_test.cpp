// Content read in place from a package, as the Android app reads the APK's
// assets: every file a range of one larger file, with other bytes right
// before and after it. The test's package is such a file, made from the
// game's own content with a marker between the entries; a read that strays
// out of its range, or a reader that ignores the range's start, shows up as
// wrong bytes or a broken picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/ContentFile.h"
#include "engine/CurrentEngine.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBetween[] = "<another entry of the package>";

// The content folder's files, packed one after another into one scratch file.
class PackedContent final : public engine::ContentPackage {
public:
    explicit PackedContent(const std::string& folder)
        : folder_("hiddenten-pack"), pack_(folder_.path() / "package") {
        std::ofstream out(pack_, std::ios::binary);
        out << kBetween;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            ranges_[entry.path().string()] = {std::uint64_t(out.tellp()), bytes.size()};
            out.write(bytes.data(), std::streamsize(bytes.size()));
            out << kBetween;
        }
    }
    ~PackedContent() override { engine::readContentFrom(nullptr); }
    PackedContent(const PackedContent&) = delete;
    PackedContent& operator=(const PackedContent&) = delete;

    engine::ContentRange open(const std::string& path, std::string& why) const override {
        const auto it = ranges_.find(fs::path(path).lexically_normal().string());
        if (it == ranges_.end()) {
            why = "not in the package";
            return {};
        }
        ++opened_;
        return {::open(pack_.c_str(), O_RDONLY | O_CLOEXEC), it->second.first, it->second.second};
    }
    int opened() const { return opened_; }

private:
    testing_support::ScratchFolder folder_;
    fs::path pack_;
    std::map<std::string, std::pair<std::uint64_t, std::size_t>> ranges_;
    mutable int opened_ = 0;
};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kContent = HIDDENTEN_ASSET_DIR;

TEST(ContentInPlace, EachKindReadsExactlyItsOwnRange) {
    PackedContent pack(kContent);
    engine::readContentFrom(&pack);
    struct Case {
        const char* file;
        engine::ContentKind kind;
    };
    const Case cases[] = {
        {"bg.png", engine::ContentKind::Picture},
        {"Right_click.plist", engine::ContentKind::Particles},
        {"Button Tap.wav", engine::ContentKind::Sound},
        {"BGM.mp3", engine::ContentKind::Music},
    };
    for (const Case& c : cases) {
        const std::string path = kContent + "/" + c.file;
        std::vector<std::uint8_t> bytes;
        std::string why;
        ASSERT_TRUE(engine::readContentFile(path, c.kind, bytes, why)) << c.file << ": " << why;
        EXPECT_EQ(bytes, fileBytes(path)) << c.file << ": its bytes, and none of the next entry's";
        const engine::ContentRange range = engine::openContentRange(path, c.kind, why);
        ASSERT_GE(range.fd, 0) << c.file << ": " << why;
        EXPECT_GT(range.offset, 0u) << c.file;
        EXPECT_EQ(range.size, bytes.size()) << c.file;
        ::close(range.fd);
        EXPECT_TRUE(engine::contentFileExists(path)) << c.file;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(engine::readContentFile(kContent + "/no such picture.png",
                                         engine::ContentKind::Picture, bytes, why));
    EXPECT_EQ(why, "not in the package");
    EXPECT_FALSE(engine::contentFileExists(kContent + "/no such picture.png"));
}

// A package's word on a file's size is checked like a folder's.
TEST(ContentInPlace, ARangeObeysTheCapOfItsKind) {
    struct Endless final : engine::ContentPackage {
        engine::ContentRange open(const std::string&, std::string&) const override {
            return {::open("/dev/zero", O_RDONLY | O_CLOEXEC), 0, std::size_t(1) << 30};
        }
    } endless;
    engine::readContentFrom(&endless);
    std::vector<std::uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(
        engine::readContentFile("Right_click.plist", engine::ContentKind::Particles, bytes, why));
    EXPECT_NE(why.find("more than the"), std::string::npos) << why;
    engine::readContentFrom(nullptr);
}

// A player's way into level 1, every object found: the same trace, node for
// node, from the package as from the folder, and not one error line.
TEST(ContentInPlace, ALevelPlaysFromThePackageAsFromTheFolder) {
    const std::string play = testing_support::enterLevelScript(1) + "\ndump\n" +
                             testing_support::findAllScript(1) + "wait 2\ndump";
    auto played = [&] {
        testing_support::HarnessOptions options;
        options.assetDir = kContent;
        testing_support::GameHarness game(options);
        game.run(play);
        return game.take();
    };
    const std::vector<std::string> fromFolder = played();
    PackedContent pack(kContent);
    engine::readContentFrom(&pack);
    const std::vector<std::string> fromPackage = played();
    EXPECT_GT(pack.opened(), 20) << "the pictures came from the package";
    EXPECT_EQ(fromPackage, fromFolder);
    for (const std::string& line : fromPackage)
        EXPECT_FALSE(line.starts_with("log error:")) << line;
}

}  // namespace
