// png_compare: how far apart two pictures of the same size are, as blending
// shows them (premultiplied channels, 0..255): mean, 99.9th percentile and
// largest channel error, the same on 3 x 3 local means (what a dither
// pattern averages to), and the place of the largest local error. With
// --side-by-side it also writes both pictures' crops around that place,
// enlarged, next to each other, for looking.
//
//   png_compare A.png B.png [--side-by-side OUT.png]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // straight alpha
    std::vector<float> premultiplied;
};

bool load(const char* path, Picture& p) {
    int n = 0;
    unsigned char* px = stbi_load(path, &p.w, &p.h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "png_compare: cannot read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    p.rgba.assign(px, px + std::size_t(p.w) * p.h * 4);
    stbi_image_free(px);
    p.premultiplied.resize(p.rgba.size());
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        const int a = p.rgba[i + 3];
        for (int k = 0; k < 3; ++k) p.premultiplied[i + k] = float((p.rgba[i + k] * a + 127) / 255);
        p.premultiplied[i + 3] = float(a);
    }
    return true;
}

std::vector<float> boxBlurred(const Picture& p) {
    std::vector<float> out(p.premultiplied.size());
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int k = 0; k < 4; ++k) {
                float sum = 0;
                int n = 0;
                for (int yy = std::max(0, y - 1); yy <= std::min(p.h - 1, y + 1); ++yy)
                    for (int xx = std::max(0, x - 1); xx <= std::min(p.w - 1, x + 1); ++xx)
                        sum += p.premultiplied[(std::size_t(yy) * p.w + xx) * 4 + k], ++n;
                out[(std::size_t(y) * p.w + x) * 4 + k] = sum / float(n);
            }
    return out;
}

// Both crops (32 x 32 around the place, 8 times enlarged) side by side.
bool sideBySide(const Picture& a, const Picture& b, int cx, int cy, const std::string& out) {
    constexpr int kSide = 32, kScale = 8, kGap = 8;
    const int x0 = std::clamp(cx - kSide / 2, 0, std::max(0, a.w - kSide));
    const int y0 = std::clamp(cy - kSide / 2, 0, std::max(0, a.h - kSide));
    const int cw = std::min(kSide, a.w), ch = std::min(kSide, a.h);
    const int W = 2 * cw * kScale + kGap, H = ch * kScale;
    std::vector<unsigned char> img(std::size_t(W) * H * 3, 255);
    for (int which = 0; which < 2; ++which) {
        const Picture& p = which ? b : a;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < cw * kScale; ++x) {
                const std::size_t s = (std::size_t(y0 + y / kScale) * p.w + x0 + x / kScale) * 4;
                const std::size_t d = (std::size_t(y) * W + x + which * (cw * kScale + kGap)) * 3;
                // Over a mid grey, so that clear and dark pixels differ.
                const int alpha = p.rgba[s + 3];
                for (int k = 0; k < 3; ++k)
                    img[d + k] =
                        static_cast<unsigned char>((p.rgba[s + k] * alpha + 128 * (255 - alpha)) / 255);
            }
    }
    return stbi_write_png(out.c_str(), W, H, 3, img.data(), W * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--side-by-side")) {
        std::fprintf(stderr, "usage: %s A.png B.png [--side-by-side OUT.png]\n", argv[0]);
        return 2;
    }
    Picture a, b;
    if (!load(argv[1], a) || !load(argv[2], b)) return 1;
    if (a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "png_compare: sizes differ: %dx%d and %dx%d\n", a.w, a.h, b.w, b.h);
        return 1;
    }
    long histogram[256] = {};
    double total = 0;
    int max = 0;
    for (std::size_t i = 0; i < a.premultiplied.size(); ++i) {
        const int d = int(std::fabs(a.premultiplied[i] - b.premultiplied[i]));
        ++histogram[d], total += d, max = std::max(max, d);
    }
    const double count = double(a.premultiplied.size());
    int p999 = 0;
    for (long seen = 0; p999 < 256 && (seen += histogram[p999]) < 0.999 * count;) ++p999;
    const std::vector<float> ba = boxBlurred(a), bb = boxBlurred(b);
    double blurTotal = 0, blurMax = 0;
    std::size_t blurAt = 0;
    for (std::size_t i = 0; i < ba.size(); ++i) {
        const double d = std::fabs(double(ba[i]) - double(bb[i]));
        blurTotal += d;
        if (d > blurMax) blurMax = d, blurAt = i / 4;
    }
    long differing = 0, clearOnlyInA = 0, clearOnlyInB = 0;
    int alphaMax = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        differing += !std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i]);
        // The outline of a cut-out: a pixel clear in one and not in the other grows or eats the
        // edge.
        clearOnlyInA += a.rgba[i + 3] == 0 && b.rgba[i + 3] != 0;
        clearOnlyInB += b.rgba[i + 3] == 0 && a.rgba[i + 3] != 0;
        alphaMax = std::max(alphaMax, std::abs(int(a.rgba[i + 3]) - int(b.rgba[i + 3])));
    }
    const int ax = int(blurAt % std::size_t(a.w)), ay = int(blurAt / std::size_t(a.w));
    std::printf(
        "%dx%d  pixels differing %.2f%%  mean %.3f  p99.9 %d  max %d  |  3x3 means: mean %.3f  max "
        "%.2f at %d,%d\n",
        a.w, a.h, 100.0 * double(differing) / (count / 4), total / count, p999, max,
        blurTotal / count, blurMax, ax, ay);
    std::printf("  alpha: max error %d, clear only in A %ld, clear only in B %ld\n", alphaMax,
                clearOnlyInA, clearOnlyInB);
    if (argc == 5 && !sideBySide(a, b, ax, ay, argv[4])) {
        std::fprintf(stderr, "png_compare: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
