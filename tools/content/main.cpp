// hiddenten_content: writes the whole content pack (pictures, sounds, music,
// particle files) into one folder, the same bytes on every run. The work is
// spread over the cores this process may run on (its CPU affinity, as nproc).
//
//   hiddenten_content --out DIR [--jobs N] [--preview DIR] [--report FILE]
//   hiddenten_content --layers DIR [--jobs N]
//
// --layers writes, instead of the pack, what its level files are cut from,
// exact (see LevelPack.h): for the tests and the findability report.
//
// Pictures go out as palette PNGs where the palette cannot be seen; the run
// ends with a summary of what that saved and cost, and --report writes the
// figures of every picture (tab-separated).
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Interface.h"
#include "LevelArt.h"
#include "LevelPack.h"
#include "Manifest.h"
#include "PaintedLevel.h"
#include "Particles.h"
#include "PngWriter.h"
#include "Preview.h"
#include "Sounds.h"

namespace {

// The cores the process may run on, not the machine's: under taskset or a
// container's CPU set more threads would only queue behind each other.
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

struct Job {
    std::string what;
    std::function<bool()> run;
};

std::vector<Job> planPack(const std::string& dir) {
    std::vector<Job> jobs;
    // The heaviest first, so that the cores finish together.
    for (int n = 1; n <= hiddenten::kLevelCount; ++n)
        jobs.push_back({"level " + std::to_string(n),
                        [=] { return content::writeLevel(content::catalogueLevel(n), dir); }});
    for (const std::string& f : content::musicFiles())
        jobs.push_back({f, [=] { return content::writeSound(f, dir); }});
    jobs.push_back({"menu background", [=] {
                        return content::writeInterfaceImage(*content::findInterfaceImage("bg.png"),
                                                            dir, "bg.png");
                    }});
    std::set<std::string> seen{"bg.png"};
    for (const content::ImageUse& u : content::imageUses()) {
        if (u.role == content::Role::Picture || u.role == content::Role::HiddenObject ||
            u.role == content::Role::Thumbnail || !seen.insert(u.file).second)
            continue;
        const content::InterfaceImage* image = content::findInterfaceImage(u.file);
        const std::string file = u.file;
        jobs.push_back({file, [=] {
                            if (image) return content::writeInterfaceImage(*image, dir, file);
                            std::fprintf(stderr, "content: no painter for %s\n", file.c_str());
                            return false;
                        }});
    }
    for (const std::string& f : content::effectFiles())
        jobs.push_back({f, [=] { return content::writeSound(f, dir); }});
    for (const std::string& f : content::particleFiles())
        jobs.push_back({f, [=] { return content::writeParticles(f, dir); }});
    jobs.push_back({"particle textures", [=] { return content::writeParticleTextures(dir); }});
    return jobs;
}

std::vector<Job> planLayers(const std::string& dir) {
    std::vector<Job> jobs;
    for (int n = 1; n <= hiddenten::kLevelCount; ++n)
        jobs.push_back({"level layers " + std::to_string(n), [=] {
                            return content::writeLevelLayers(content::catalogueLevel(n), dir);
                        }});
    return jobs;
}

bool runAll(std::vector<Job>& jobs, unsigned threads) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            bool done = false;
            try {
                done = jobs[i].run();
            } catch (const std::exception& e) {  // a table naming what the tool cannot make
                std::fprintf(stderr, "%s\n", e.what());
            }
            if (!done) {
                std::fprintf(stderr, "content: failed: %s\n", jobs[i].what.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    return ok;
}

// Every file the code names must be there when the run ends.
bool allPresent(const std::string& dir) {
    std::vector<std::string> names;
    for (const content::ImageUse& u : content::imageUses()) names.push_back(u.file);
    for (auto list : {content::effectFiles(), content::musicFiles(), content::particleFiles()})
        names.insert(names.end(), list.begin(), list.end());
    bool ok = true;
    for (const std::string& n : names)
        if (!std::filesystem::exists(dir + "/" + n)) {
            std::fprintf(stderr, "content: %s was not made\n", n.c_str());
            ok = false;
        }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, preview, report, layers;
    unsigned threads = usableCores();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--preview" && i + 1 < argc)
            preview = argv[++i];
        else if (a == "--report" && i + 1 < argc)
            report = argv[++i];
        else if (a == "--layers" && i + 1 < argc)
            layers = argv[++i];
        else if (a == "--jobs" && i + 1 < argc)
            threads = unsigned(std::max(1, std::atoi(argv[++i])));
        else {
            std::fprintf(stderr,
                         "usage: %s --out DIR [--jobs N] [--preview DIR] [--report FILE] | "
                         "--layers DIR [--jobs N]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!content::levelTablesAreDrawable()) return 1;
    if (!layers.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(layers, ec);
        std::vector<Job> jobs = planLayers(layers);
        return !ec && runAll(jobs, threads) ? 0 : 1;
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: %s --out DIR [--jobs N] [--preview DIR] [--report FILE] | "
                     "--layers DIR [--jobs N]\n",
                     argv[0]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "content: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<Job> jobs = planPack(out);
    const bool ok = runAll(jobs, threads) && allPresent(out);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("content: %zu jobs on %u threads in %.2f s%s\n", jobs.size(), threads, seconds,
                ok ? "" : " (with failures)");
    content::printPictureSummary(stdout);
    if (!ok) return 1;
    if (!report.empty() && !content::writePictureReport(report)) return 1;
    if (!preview.empty()) {
        std::filesystem::create_directories(preview, ec);
        if (!content::writePreviews(out, preview)) return 1;
    }
    return 0;
}
