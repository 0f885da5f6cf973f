// PNG output of the content tool. A picture of the pack is written as a
// palette PNG when the palette cannot be seen (its error against the
// full-colour picture, as the game blends it, stays under the limits below).
// A picture that a palette would change visibly (the painted level scenes:
// thousands of colours under a grain; the menu's smooth backdrop) is written
// near-lossless: colour channels move by at most half the step of its
// finish, and alpha stays exact.
// Every picture of the pack leaves a report for the run's summary.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace content {

enum class PngMode {
    PaletteWhereInvisible,  // the pack
    FullColour,             // previews and anything compared pixel by pixel
};

// How much rounding a picture hides. Smooth paint shows near-lossless
// rounding as contours in its gradients (at a step of 7 the menu's vignette
// showed rings, a step of 9 with each row's own predictor streaks); a grain
// painted over every pixel hides rounding below its own amplitude.
enum class Finish {
    Smooth,
    Grained,  // addGrain at the level pictures' 0.022: channels moved by up to 5.6
};

// How close a written picture is to the full-colour one. Errors are taken
// on premultiplied channels (0..255), which is what blending adds to the
// screen, so a wrong colour under a nearly clear edge pixel counts as little
// as it shows. SSIM is the mean over 8 x 8 windows (step 4) that hold any
// ink, the worst of the four channels.
struct PaletteError {
    double mean = 0;  // mean absolute channel error over all pixels
    int max = 0;      // the largest channel error anywhere
    double p999 = 0;  // 99.9th percentile of the channel error
    double ssim = 1;
    double blurMean = 0;  // the same on the 3 x 3 local means of both pictures
    double blurMax = 0;
};

// The limits a palette picture must meet to be kept. SSIM weighs little: on
// grainy pictures it drops for changes far below what the eye sees (the
// near-lossless form, max error 4, reads 0.945 to 0.965); the local means
// catch what does show, a small saturated patch (a flower's heart) washed
// out because its colour got no palette entry of its own.
struct PaletteLimits {
    double maxMean = 1.0;
    double minSsim = 0.95;
    double maxP999 = 12;
    double maxBlurMax = 8;
};
inline constexpr PaletteLimits kPaletteLimits{};

// Rounding steps of the near-lossless form. Smooth: channels move by at most
// 1, which no gradient shows. Grained: at most 4, under the grain's 5.6 (a
// step of 7, at most 3, made the pack 0.75 MB larger; side by side, enlarged
// eight times, the two cannot be told apart).
constexpr int nearLosslessStep(Finish finish) { return finish == Finish::Grained ? 9 : 3; }

enum class PngFormat { Palette, NearLossless };

struct PictureReport {
    std::string file;
    int width = 0, height = 0;
    PngFormat format = PngFormat::NearLossless;
    int colours = 0;            // palette entries (0 unless a palette)
    PaletteError paletteError;  // of the palette that was tried
    PaletteError error;         // of what was written
    std::size_t bytes = 0;
};

// Writes a PNG; false (and a message on stderr) when it cannot. Safe to call
// from several threads at once; the bytes depend only on the picture.
bool writePng(cairo_surface_t* surface, const std::string& path, PngMode mode,
              Finish finish = Finish::Smooth);

// Everything written in the pack mode so far, sorted by file name.
std::vector<PictureReport> pictureReports();

// The summary of a run: count and bytes of each form, the distribution of
// the palette error, and the pictures the palette would change visibly.
void printPictureSummary(std::FILE* out);
// One tab-separated line a picture, with a header.
bool writePictureReport(const std::string& path);

}  // namespace content
