// findability: what a player sees of each hidden thing, per level and per
// thing, measured on a content pack as the game shows it at 1024 x 768 (the
// level picture with the ten sprites drawn over it at the catalogue's
// positions). Figures, never a verdict:
//
//   busy     edge density (Sobel on luminance) in a ring around the thing
//            (0.6 to 3.5 times its larger side from its centre, every
//            thing's box left out) against the whole picture's; well under 1
//            is a thing alone on a plain area; "edges" is the ring's density
//   salient  the thing's rank among the salient spots around it: a
//            centre-surround saliency map (intensity and the two
//            colour-opponent channels, centre boxes of 5 px against
//            surrounds of 25 px and 9 px against 49 px, each map normalised
//            by its mean, summed, smoothed over 7 px); the thing's strongest
//            value in its box against the map's local peaks (the largest
//            within 8 px, above the map's mean) in the ring; 0.9 means it
//            stands out more than 90% of the spots around it
//   size     the larger side of its box, and against the median clutter
//            piece when the tool's layers are given
//   covered  the share of its body behind something (from the layers)
//
// and, per level, the mean of each, the number of things above the 90th
// percentile, and a hardness (the mean of four terms between 0 and 1:
// camouflage 1 - salient, clutter (the ring's share of edge pixels) / 0.4,
// smallness (80 - size) / 40, covered / 0.33).
//
//   findability PACK_DIR [--layers DIR] [--objects]
//
// --layers DIR reads what `hiddenten_content --layers DIR` wrote (clutter
// boxes and covered shares) and ranks every third clutter piece the same
// way, which shows what "looks like clutter" scores; --objects prints a row
// per thing as well.
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelCatalogue.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool load(const std::string& path) {
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) return false;
        rgba.assign(px, px + std::size_t(w) * h * 4);
        stbi_image_free(px);
        return true;
    }
};

using Plane = std::vector<float>;

// Box mean of radius r, by summed-area table; edges clamp.
Plane boxMean(const Plane& in, int w, int h, int r) {
    std::vector<double> sat(std::size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sat[std::size_t(y + 1) * (w + 1) + x + 1] =
                in[std::size_t(y) * w + x] + sat[std::size_t(y) * (w + 1) + x + 1] +
                sat[std::size_t(y + 1) * (w + 1) + x] - sat[std::size_t(y) * (w + 1) + x];
    Plane out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - r), x1 = std::min(w, x + r + 1), y0 = std::max(0, y - r),
                      y1 = std::min(h, y + r + 1);
            const double s =
                sat[std::size_t(y1) * (w + 1) + x1] - sat[std::size_t(y0) * (w + 1) + x1] -
                sat[std::size_t(y1) * (w + 1) + x0] + sat[std::size_t(y0) * (w + 1) + x0];
            out[std::size_t(y) * w + x] = float(s / ((x1 - x0) * (y1 - y0)));
        }
    return out;
}

struct Box {
    int x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Scene {
    int w, h;
    Plane saliency, edges;  // edges: 1 where the luminance gradient is strong
    Plane smooth,
        peaks;  // peaks: the smoothed map where it is a local maximum above its mean, else 0
    std::vector<Box> boxes;
    std::vector<int> sides;
};

bool buildScene(const std::string& pack, int level, Scene& s) {
    Picture pic;
    if (!pic.load(pack + "/" + hiddenten::levelPictureFile(level))) return false;
    s.w = pic.w, s.h = pic.h;
    const hiddenten::DesignPoint centre = hiddenten::kLevelPicturePosition;
    const double left = centre.x - pic.w / 2.0, top = centre.y + pic.h / 2.0;
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        Picture sp;
        if (!sp.load(pack + "/" + hiddenten::hiddenObjectFile(level, k))) return false;
        const hiddenten::DesignPoint at = hiddenten::levelRecord(level).objects[std::size_t(k - 1)];
        const int x0 = int(std::floor(at.x - sp.w / 2.0 - left)),
                  y0 = int(std::floor(top - at.y - sp.h / 2.0));
        for (int y = 0; y < sp.h; ++y)
            for (int x = 0; x < sp.w; ++x) {
                const int px = x0 + x, py = y0 + y;
                if (px < 0 || py < 0 || px >= pic.w || py >= pic.h) continue;
                const unsigned char* src = &sp.rgba[std::size_t(y * sp.w + x) * 4];
                unsigned char* dst = &pic.rgba[std::size_t(py * pic.w + px) * 4];
                for (int c = 0; c < 3; ++c)
                    dst[c] = static_cast<unsigned char>(
                        (src[c] * src[3] + dst[c] * (255 - src[3]) + 127) / 255);
            }
        s.boxes.push_back({std::max(0, x0), std::max(0, y0), std::min(pic.w, x0 + sp.w),
                           std::min(pic.h, y0 + sp.h)});
        s.sides.push_back(std::max(sp.w, sp.h));
    }
    const std::size_t n = std::size_t(pic.w) * pic.h;
    Plane lum(n), rg(n), by(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float r = pic.rgba[i * 4] / 255.f, g = pic.rgba[i * 4 + 1] / 255.f,
                    b = pic.rgba[i * 4 + 2] / 255.f;
        lum[i] = (r + g + b) / 3, rg[i] = r - g, by[i] = b - (r + g) / 2;
    }
    s.saliency.assign(n, 0);
    for (const Plane* channel : {&lum, &rg, &by})
        for (auto [c, sr] : {std::pair{2, 12}, std::pair{4, 24}}) {
            const Plane centreMean = boxMean(*channel, pic.w, pic.h, c),
                        surround = boxMean(*channel, pic.w, pic.h, sr);
            Plane map(n);
            double total = 0;
            for (std::size_t i = 0; i < n; ++i)
                total += map[i] = std::abs(centreMean[i] - surround[i]);
            const double mean = std::max(1e-6, total / n);
            for (std::size_t i = 0; i < n; ++i) s.saliency[i] += float(map[i] / mean);
        }
    s.smooth = boxMean(s.saliency, pic.w, pic.h, 3);
    double mean = 0;
    for (float v : s.smooth) mean += v;
    mean /= n;
    s.peaks.assign(n, 0);
    const int r = 20;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const float v = s.smooth[std::size_t(y) * pic.w + x];
            if (v <= mean) continue;
            bool peak = true;
            for (int dy = -r; dy <= r && peak; ++dy)
                for (int dx = -r; dx <= r && peak; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if ((dx || dy) && xx >= 0 && yy >= 0 && xx < pic.w && yy < pic.h) {
                        const float o = s.smooth[std::size_t(yy) * pic.w + xx];
                        peak = o < v || (o == v && (dy > 0 || (dy == 0 && dx > 0)));
                    }
                }
            if (peak) s.peaks[std::size_t(y) * pic.w + x] = v;
        }
    s.edges.assign(n, 0);
    for (int y = 1; y + 1 < pic.h; ++y)
        for (int x = 1; x + 1 < pic.w; ++x) {
            auto L = [&](int dx, int dy) { return lum[std::size_t(y + dy) * pic.w + x + dx]; };
            const float gx = L(1, -1) + 2 * L(1, 0) + L(1, 1) - L(-1, -1) - 2 * L(-1, 0) - L(-1, 1);
            const float gy = L(-1, 1) + 2 * L(0, 1) + L(1, 1) - L(-1, -1) - 2 * L(0, -1) - L(1, -1);
            s.edges[std::size_t(y) * pic.w + x] = std::hypot(gx, gy) > 0.35f ? 1.f : 0.f;
        }
    return true;
}

struct Figures {
    double busy, edges, salient, size, covered;
    bool coveredKnown;
};

Figures measure(const Scene& s, const Box& b, int side, double wholeEdges) {
    const double cx = (b.x0 + b.x1) / 2.0, cy = (b.y0 + b.y1) / 2.0;
    // The thing's strongest spot against the salient spots (local peaks of
    // the map) of what lies around it.
    double own = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            own = std::max(own, double(s.smooth[std::size_t(y) * s.w + x]));
    int below = 0, spots = 0;
    double ringEdges = 0;
    int ringPixels = 0;
    for (int y = std::max(0, int(cy - 3.5 * side)); y < std::min(s.h, int(cy + 3.5 * side)); ++y)
        for (int x = std::max(0, int(cx - 3.5 * side)); x < std::min(s.w, int(cx + 3.5 * side));
             ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d < 0.6 * side || d > 3.5 * side) continue;
            bool free = true;
            for (const Box& o : s.boxes) free &= !(x >= o.x0 && x < o.x1 && y >= o.y0 && y < o.y1);
            if (!free) continue;
            ringEdges += s.edges[std::size_t(y) * s.w + x];
            ++ringPixels;
            const float v = s.peaks[std::size_t(y) * s.w + x];
            if (v > 0) ++spots, below += v < own;
        }
    const double edges = ringPixels ? ringEdges / ringPixels : 0;
    return {edges / wholeEdges, edges, spots ? double(below) / spots : 0.5, double(side), 0, false};
}

struct LayerFigures {
    std::vector<double> covered, clutterSizes;
    std::vector<Box> clutterBoxes;
    std::vector<std::string> clutterKinds;
    int placed = 0, pieces = 0;  // things and clutter with a place to rest, hang or fly
};

// Reads the cells of a tab-separated row.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) out.push_back(cell);
    return out;
}

LayerFigures readLayers(const std::string& dir, int level) {
    LayerFigures f;
    std::ifstream in(dir + "/level_" + std::to_string(level) + "_figures.tsv");
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> c = cells(line);
        // object K kind w h covered [place]; clutter x y w h kind [place]
        if (c.size() >= 6 && c[0] == "object") {
            f.covered.push_back(std::stod(c[5]));
            ++f.pieces, f.placed += c.size() >= 7 && c[6] != "none";
        } else if (c.size() >= 6 && c[0] == "clutter") {
            const int x = std::stoi(c[1]), y = std::stoi(c[2]), w = std::stoi(c[3]),
                      h = std::stoi(c[4]);
            f.clutterSizes.push_back(std::max(w, h));
            f.clutterBoxes.push_back({x, y, x + w, y + h});
            f.clutterKinds.push_back(c[5]);
            ++f.pieces, f.placed += c.size() >= 7 && c[6] != "none";
        }
    }
    return f;
}

// Clutter pieces whose centre lies within 70 px of a point.
int clutterNear(const std::vector<Box>& clutter, double x, double y) {
    int n = 0;
    for (const Box& c : clutter)
        n += std::hypot((c.x0 + c.x1) / 2.0 - x, (c.y0 + c.y1) / 2.0 - y) <= 70;
    return n;
}

// How much more clutter lies around the hidden things than around the
// places of the play area (a 10 px grid over the part of the picture the
// frame leaves open): 1 is no pile at all.
double pileRatio(const std::vector<Box>& clutter, const std::vector<Box>& things) {
    if (clutter.empty()) return 0;
    const hiddenten::DesignPoint centre = hiddenten::kLevelPicturePosition;
    const double left = centre.x - 500, top = centre.y + 300;  // the picture's top-left, design
    double aroundThings = 0, aroundPlaces = 0;
    int places = 0;
    for (const Box& t : things)
        aroundThings += clutterNear(clutter, (t.x0 + t.x1) / 2.0, (t.y0 + t.y1) / 2.0);
    for (double y = top - 714; y <= top - 144; y += 10)
        for (double x = 22 - left; x <= 1000 - left; x += 10, ++places)
            aroundPlaces += clutterNear(clutter, x, y);
    aroundThings /= double(things.size());
    aroundPlaces /= places;
    return aroundPlaces > 0 ? aroundThings / aroundPlaces : 0;
}

// The number of kinds among the clutter and the largest share one kind takes.
std::pair<int, double> kindSpread(const std::vector<std::string>& kinds) {
    std::vector<std::string> sorted = kinds;
    std::sort(sorted.begin(), sorted.end());
    int distinct = 0, most = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        ++distinct, most = std::max(most, int(j - i));
        i = j;
    }
    return {distinct, sorted.empty() ? 0 : double(most) / sorted.size()};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PACK_DIR [--layers DIR] [--objects]\n", argv[0]);
        return 2;
    }
    const std::string pack = argv[1];
    std::string layers;
    bool objects = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--layers" && i + 1 < argc)
            layers = argv[++i];
        else if (a == "--objects")
            objects = true;
        else {
            std::fprintf(stderr, "usage: %s PACK_DIR [--layers DIR] [--objects]\n", argv[0]);
            return 2;
        }
    }
    std::printf(
        "level  size  /clutter  busy(mean, min)  edges  alone  salient  >p90  covered  hardness\n");
    int allAbove = 0, allAlone = 0, all = 0, clutterRanked = 0, clutterAbove = 0;
    std::vector<double> curve;
    struct RoomFigures {
        double piles;
        int kinds;
        double topKind;
        int placed, pieces, smallestSide, pieceCount;
    };
    std::vector<RoomFigures> rooms;
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        Scene s;
        if (!buildScene(pack, level, s)) {
            std::fprintf(stderr, "findability: cannot read level %d of %s\n", level, pack.c_str());
            return 1;
        }
        double whole = 0;
        for (float e : s.edges) whole += e;
        whole = std::max(1e-6, whole / s.edges.size());
        const LayerFigures lf = layers.empty() ? LayerFigures{} : readLayers(layers, level);
        const double clutterMedian = median(lf.clutterSizes);
        int smallestSide = 1 << 20;
        for (const Box& b : s.boxes)
            smallestSide = std::min({smallestSide, b.x1 - b.x0, b.y1 - b.y0});
        const auto [kinds, topKind] = kindSpread(lf.clutterKinds);
        rooms.push_back({pileRatio(lf.clutterBoxes, s.boxes), kinds, topKind, lf.placed, lf.pieces,
                         smallestSide, int(lf.clutterBoxes.size())});
        double size = 0, busy = 0, edges = 0, minBusy = 1e9, salient = 0, covered = 0;
        int above = 0, alone = 0;
        for (int k = 0; k < hiddenten::kObjectsPerLevel; ++k) {
            Figures f = measure(s, s.boxes[std::size_t(k)], s.sides[std::size_t(k)], whole);
            if (std::size_t(k) < lf.covered.size())
                f.covered = lf.covered[std::size_t(k)], f.coveredKnown = true;
            size += f.size, busy += f.busy, edges += f.edges, salient += f.salient,
                covered += f.covered;
            minBusy = std::min(minBusy, f.busy);
            above += f.salient > 0.9;
            alone += f.busy < 0.5;
            if (objects)
                std::printf(
                    "  %2d #%-2d  %3.0f px  busy %.2f  edges %.2f  salient %.2f  covered %s\n",
                    level, k + 1, f.size, f.busy, f.edges, f.salient,
                    f.coveredKnown ? std::to_string(f.covered).substr(0, 4).c_str() : "-");
        }
        // The same rank for the clutter pieces themselves: what a thing that
        // looks like clutter would score (about a tenth above 0.9).
        for (std::size_t i = 0; i < lf.clutterBoxes.size(); i += 3) {
            const Box& c = lf.clutterBoxes[i];
            const Box in{std::max(0, c.x0), std::max(0, c.y0), std::min(s.w, c.x1),
                         std::min(s.h, c.y1)};
            bool apart = in.x1 > in.x0 && in.y1 > in.y0;
            for (const Box& o : s.boxes) apart &= !in.overlaps(o);
            if (!apart) continue;
            ++clutterRanked;
            clutterAbove += measure(s, in, std::max(c.x1 - c.x0, c.y1 - c.y0), whole).salient > 0.9;
        }
        const double n = hiddenten::kObjectsPerLevel;
        size /= n, busy /= n, edges /= n, salient /= n, covered /= n;
        const double hardness =
            ((1 - salient) + std::min(1.0, edges / 0.4) + std::clamp((80 - size) / 40, 0.0, 1.0) +
             std::min(1.0, covered / 0.33)) /
            4;
        curve.push_back(hardness);
        allAbove += above, allAlone += alone, all += int(n);
        char rel[16] = "   -";
        if (clutterMedian > 0) std::snprintf(rel, sizeof rel, "%4.2f", size / clutterMedian);
        std::printf(
            "%5d  %4.0f  %8s  %5.2f  %5.2f      %5.2f  %5d    %5.2f  %4d    %5.2f     %5.2f\n",
            level, size, rel, busy, minBusy, edges, alone, salient, above,
            layers.empty() ? 0.0 : covered, hardness);
    }
    std::printf(
        "\nall levels: %d of %d things above the 90th percentile of their surroundings, %d alone "
        "(busy < 0.5)\n",
        allAbove, all, allAlone);
    if (clutterRanked)
        std::printf(
            "clutter pieces ranked the same way: %d of %d (%.0f%%) above the 90th percentile\n",
            clutterAbove, clutterRanked, 100.0 * clutterAbove / clutterRanked);
    if (!layers.empty()) {
        // piles: clutter within 70 px of a hidden thing against around the
        // play area's places; kinds: of the clutter, and the largest share
        // one kind takes; placed: things and clutter standing, lying,
        // hanging or flying where such things go.
        std::printf("\nlevel  clutter  piles  kinds  top kind  placed  smallest side\n");
        double pileSum = 0, pileMax = 0;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const RoomFigures& r = rooms[i];
            pileSum += r.piles, pileMax = std::max(pileMax, r.piles);
            std::printf("%5zu  %7d  %5.2f  %5d  %7.1f%%  %3d/%-3d  %6d px\n", i + 1, r.pieceCount,
                        r.piles, r.kinds, 100 * r.topKind, r.placed, r.pieces, r.smallestSide);
        }
        std::printf("piles: mean %.2f, largest %.2f\n", pileSum / double(rooms.size()), pileMax);
    }
    std::printf("\nhardness across the levels (step from the level before)\n");
    double worstStep = 1;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double step = i ? curve[i] - curve[i - 1] : 0;
        if (i) worstStep = std::min(worstStep, step);
        std::printf("%5zu  %.3f  %+.3f  %s\n", i + 1, curve[i], step,
                    std::string(std::size_t(curve[i] * 60 + 0.5), '#').c_str());
    }
    std::printf("smallest step %+.3f\n", worstStep);
    return 0;
}
