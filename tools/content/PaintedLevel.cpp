#include "PaintedLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Difficulty.h"
#include "LevelArt.h"
#include "LevelPack.h"
#include "levels/LevelLayout.h"

namespace content {

using hiddenten::levelRecord;

PicturePoint pictureSpot(hiddenten::DesignPoint p) {
    const hiddenten::DesignPoint centre = hiddenten::kLevelPicturePosition;
    return {int(std::lround(p.x - (centre.x - kPictureWidth / 2.0))),
            int(std::lround((centre.y + kPictureHeight / 2.0) - p.y))};
}

namespace {

// Kinds a player could take for one another at a glance: a similar outline
// or a similar colour. A decoy is always another kind than the thing it
// stands beside, so it is never a copy.
// clang-format off
const std::vector<std::vector<std::string_view>> kLookAlikes = {
    {"spoon", "magnifier", "fork", "paintbrush", "pencil", "key"},
    {"candle", "lantern", "bottle", "hourglass", "vase"},
    {"coin", "ring", "watch", "shell", "glasses"},
    {"apple", "cherries", "pear", "lemon", "egg", "acorn"},
    {"cup", "mug", "teapot", "vase", "watering can", "bell"},
    {"boot", "sock", "mitten"},
    {"bird", "butterfly", "leaf", "feather", "fish", "kite"},
    {"key", "scissors", "wrench", "hammer", "sword", "horseshoe"},
    {"bell", "top hat", "mushroom", "acorn", "umbrella"},
    {"crown", "starfish", "flower", "crab", "bunting"},
    {"fish", "carrot", "leaf", "feather", "bone"},
    {"horseshoe", "anchor", "umbrella", "ring"},
    {"book", "envelope", "die"},
    {"guitar", "vase", "bottle", "hourglass"},
    {"cloud", "egg", "shell"},
};
// clang-format on

bool contains(const std::vector<std::string_view>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

struct AlphaView {
    const std::uint8_t* data;
    int w, h, stride;
    explicit AlphaView(cairo_surface_t* s)
        : data(cairo_image_surface_get_data(s)),
          w(cairo_image_surface_get_width(s)),
          h(cairo_image_surface_get_height(s)),
          stride(cairo_image_surface_get_stride(s)) {
        cairo_surface_flush(s);
    }
    int at(int x, int y) const {  // 0 outside
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return int(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24);
    }
};

struct Rect {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// A piece of clutter, painted with its top-left corner on a whole pixel so
// that every painting of it gives the same pixels.
struct Piece {
    Surface cut;
    int x, y;
    bool front;  // in front of the hidden things (a cover), else behind them
    std::string_view kind;
};

constexpr double kBehindBudget = 0.035;  // of a box, for clutter behind the thing
constexpr double kCoverBudget = 0.06;    // of a box, for the part of its cover inside it
constexpr double kMostCovered = 0.33;
constexpr int kSmallestSide = 42;  // the cut stays at least 40 after rounding its box

struct Target {
    CutOutRequest request;
    Surface cut;
    PicturePoint centre;  // the catalogue position on the picture
    int x = 0, y = 0;     // where the cut-out's top-left corner goes
    Rect keepOut{};       // the box the player will tap: clutter stays out of it
    double budget = 0;    // clutter pixels still allowed inside keepOut
};

// Puts a thing so that the part of it that shows (box b, in its own pixels)
// is centred on its catalogue position. The box's sides are made even, so
// that its centre falls on a pixel corner, where the game centres the sprite.
void centreOn(Target& t, Rect b) {
    if ((b.x1 - b.x0) % 2) ++b.x1;
    if ((b.y1 - b.y0) % 2) ++b.y1;
    t.x = t.centre.x - (b.x0 + b.x1) / 2, t.y = t.centre.y - (b.y0 + b.y1) / 2;
    t.keepOut = {t.x + b.x0, t.y + b.y0, t.x + b.x1, t.y + b.y1};
    t.budget = kBehindBudget * t.keepOut.area();
}

int largerSide(const Surface& s) {
    return std::max(cairo_image_surface_get_width(s.get()),
                    cairo_image_surface_get_height(s.get()));
}

// Pixels of a piece at (px, py) that would lie inside a box: clutter a tap
// in the box would hit. Faint shadow pixels do not count.
int inkInside(const AlphaView& a, int px, int py, const Rect& box) {
    const int x0 = std::max(box.x0, px), x1 = std::min(box.x1, px + a.w);
    const int y0 = std::max(box.y0, py), y1 = std::min(box.y1, py + a.h);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.at(x - px, y - py) >= 128;
    return n;
}

class Painter {
public:
    explicit Painter(int level)
        : level_(level),
          art_(levelArt(level)),
          rooms_(roomThings(level)),
          d_(difficulty(level)),
          rng_(Rng::forName("clutter " + std::to_string(level))) {
        hiddenKinds_.assign(art_.things.begin(), art_.things.end());
    }

    bool paint(PaintedLevel& out);

private:
    // Kinds that may be drawn as clutter at picture row y.
    std::vector<std::string_view> kindsAt(double y) const {
        const bool sky = rooms_.skyLine > 0 && y < rooms_.skyLine && !rooms_.sky.empty();
        std::vector<std::string_view> kinds;
        for (std::string_view k : sky ? rooms_.sky : rooms_.room)
            if (!contains(hiddenKinds_, k)) kinds.push_back(k);
        return kinds;
    }

    // Mostly the room's own things, now and then any other kind (a little general junk).
    const ObjectKind* pickKind(double y) {
        const std::vector<std::string_view> room = kindsAt(y);
        if (!room.empty() && rng_.uniform() >= 0.12)
            return findObject(room[std::size_t(rng_.below(int(room.size())))]);
        for (;;) {
            const ObjectKind& k = objectKind(rng_.below(objectKindCount()));
            if (!contains(hiddenKinds_, k.name)) return &k;
        }
    }

    // A kind like the target that belongs where it lies; where the room has
    // none, one of the room's own things (it then shares the target's colours).
    const ObjectKind* lookAlike(std::string_view target, double y) {
        const std::vector<std::string_view> here = kindsAt(y);
        std::vector<std::string_view> similar;
        for (const auto& group : kLookAlikes)
            if (contains(group, target))
                for (std::string_view k : group)
                    if (k != target && contains(here, k) && !contains(similar, k))
                        similar.push_back(k);
        // One look-alike kind alone would fill the room with it: half of
        // such decoys are the room's other things, in the target's colours.
        if (similar.empty() || (similar.size() < 2 && rng_.uniform() < 0.5)) return pickKind(y);
        return findObject(similar[std::size_t(rng_.below(int(similar.size())))]);
    }

    CutOutRequest pieceRequest(const ObjectKind* kind, double sizeFactor, double dim) {
        CutOutRequest r;
        r.kind = kind;
        r.ink = art_.palette.ink(rng_.below(8));
        r.size = rng_.range(d_.sizeLow, d_.sizeHigh) * sizeFactor;
        r.angle = rng_.range(-d_.maxAngle, d_.maxAngle);
        r.shadow = 0.45;
        r.dim = std::min(0.6, dim * d_.fade * rng_.range(0.6, 1.2));
        r.dimTowards = mix(art_.palette.shadow, art_.palette.bottom, 0.5);
        return r;
    }

    // Places a piece with its centre at (cx, cy) if it keeps out of the
    // hidden things' boxes; true when it was placed.
    bool place(Surface& cut, std::string_view kind, double cx, double cy) {
        const AlphaView a(cut.get());
        const int px = int(std::lround(cx - a.w / 2.0)), py = int(std::lround(cy - a.h / 2.0));
        if (cx < 8 || cy < 8 || cx > kPictureWidth - 8 || cy > kPictureHeight - 8) return false;
        std::array<int, hiddenten::kObjectsPerLevel> ink{};
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            ink[k] = inkInside(a, px, py, targets_[k].keepOut);
            if (ink[k] > targets_[k].budget) return false;
        }
        for (std::size_t k = 0; k < targets_.size(); ++k) targets_[k].budget -= ink[k];
        pieces_.push_back({std::move(cut), px, py, false, kind});
        return true;
    }

    void planTargets();
    void coverTarget(Target& t);
    void planCompany();
    void planBands(const std::vector<ClutterBand>& bands);

    int level_;
    const LevelArt& art_;
    const RoomThings& rooms_;
    Difficulty d_;
    Rng rng_;
    std::vector<std::string_view> hiddenKinds_;
    std::vector<Target> targets_;
    std::vector<Piece> pieces_;
    double mainDim_ = 0.25;
};

// The boxes of two hidden things never overlap (a tap finds one thing);
// where their centres are close, the larger one shrinks until they part,
// and two at the smallest size stand more upright (narrower) instead.
void separate(std::vector<Target>& targets) {
    auto half = [](const Target& t, bool wide) {  // of the box the cut will get, sides made even
        return (wide ? cairo_image_surface_get_width(t.cut.get())
                     : cairo_image_surface_get_height(t.cut.get())) /
                   2 +
               1;
    };
    for (int round = 0; round < 60; ++round) {
        bool moved = false;
        for (std::size_t a = 0; a < targets.size(); ++a)
            for (std::size_t b = a + 1; b < targets.size(); ++b) {
                Target &p = targets[a], &q = targets[b];
                if (std::abs(p.centre.x - q.centre.x) > half(p, true) + half(q, true) ||
                    std::abs(p.centre.y - q.centre.y) > half(p, false) + half(q, false))
                    continue;
                Target& big = p.request.size >= q.request.size ? p : q;
                if (big.request.size > 41)
                    big.request.size = std::max(41.0, big.request.size - 3);
                else if (std::abs(p.request.angle) + std::abs(q.request.angle) > 0.02)
                    for (Target* t : {&p, &q}) t->request.angle *= 0.5;
                else
                    continue;
                for (Target* t : {&p, &q}) t->cut = renderCutOut(t->request);
                moved = true;
            }
        if (!moved) return;
    }
}

void Painter::planTargets() {
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        Target t;
        t.request = pieceRequest(findObject(art_.things[std::size_t(k - 1)]), 1.0, mainDim_);
        t.request.ink = art_.palette.ink(k);
        t.request.size = std::min(objectSizeLimit(level_, k), std::max(t.request.size, 44.0));
        t.cut = renderCutOut(t.request);
        t.centre = pictureSpot(levelRecord(level_).objects[std::size_t(k - 1)]);
        targets_.push_back(std::move(t));
    }
    separate(targets_);
    // Until its cover is known, a thing's box is its whole cut-out.
    for (Target& t : targets_) {
        const AlphaView a(t.cut.get());
        centreOn(t, {0, 0, a.w, a.h});
    }
    for (Target& t : targets_)
        if (rng_.uniform() < d_.coverChance) coverTarget(t);
}

// Something in front of the thing, over one of its ends, hiding about the
// share the level asks for; the part of the cover inside the thing's box
// stays a sliver, and the thing's larger side stays at least 40 px.
void Painter::coverTarget(Target& t) {
    const double want = std::min(kMostCovered, d_.cover * rng_.range(0.7, 1.15));
    const AlphaView ta(t.cut.get());
    int body = 0;
    for (int y = 0; y < ta.h; ++y)
        for (int x = 0; x < ta.w; ++x) body += ta.at(x, y) >= 128;
    if (body == 0) return;

    struct Try {
        double covered = 0;
        Rect box{};
        int ux = 0, uy = 0, inBox = 0;
        int candidate = -1;
    };
    // A few things that could lie in front, upright so that their straight
    // sides (a book's edge, a cup's base, a cloud's flat underside) can cut
    // across the thing's end; the one that comes nearest the wish wins.
    std::vector<Surface> candidates;
    std::vector<std::string_view> kinds;
    for (int i = 0; i < 3; ++i) {
        CutOutRequest r = pieceRequest(pickKind(t.centre.y), 1.0, mainDim_);
        r.size = std::max(r.size, largerSide(t.cut) * 0.9);
        r.angle = 0;
        candidates.push_back(renderCutOut(r));
        kinds.push_back(r.kind->name);
    }
    Try best;
    const double start = rng_.below(2) * M_PI / 4;
    for (int ci = 0; ci < int(candidates.size()); ++ci) {
        const AlphaView ca(candidates[std::size_t(ci)].get());
        // The cover's top-left corner at (ux, uy) in the thing's own pixels.
        auto evaluate = [&](int ux, int uy) {
            Try e{0, {ta.w, ta.h, -1, -1}, ux, uy, 0, ci};
            int hidden = 0;
            for (int y = 0; y < ta.h; ++y)
                for (int x = 0; x < ta.w; ++x) {
                    const int a = ta.at(x, y);
                    if (a == 0) continue;
                    const int c = ca.at(x - ux, y - uy);
                    hidden += a >= 128 && c >= 128;
                    if (c == 255) continue;
                    e.box.x0 = std::min(e.box.x0, x), e.box.y0 = std::min(e.box.y0, y);
                    e.box.x1 = std::max(e.box.x1, x + 1), e.box.y1 = std::max(e.box.y1, y + 1);
                }
            e.covered = double(hidden) / body;
            // What a tap in the box could hit of the cover beside the thing;
            // over the thing's own body a tap finds it through the cover, fairly.
            for (int y = e.box.y0; y < e.box.y1; ++y)
                for (int x = e.box.x0; x < e.box.x1; ++x)
                    e.inBox += ca.at(x - ux, y - uy) >= 128 && ta.at(x, y) < 128;
            return e;
        };
        auto acceptable = [&](const Try& e) {
            return e.box.x1 > e.box.x0 &&
                   std::max(e.box.x1 - e.box.x0, e.box.y1 - e.box.y0) >= kSmallestSide &&
                   e.inBox <= kCoverBudget * e.box.area() && e.covered <= kMostCovered;
        };
        for (int dir = 0; dir < 8; ++dir) {
            const double a = start + dir * M_PI / 4, cx = std::cos(a), cy = std::sin(a);
            auto at = [&](double dist) {
                return evaluate(int(std::lround(ta.w / 2.0 + cx * dist - ca.w / 2.0)),
                                int(std::lround(ta.h / 2.0 + cy * dist - ca.h / 2.0)));
            };
            // The share hidden falls as the cover moves out: find where it
            // meets the wish, then back off until the box rules hold.
            double near = 0, far = (std::max(ta.w, ta.h) + std::max(ca.w, ca.h)) / 2.0 + 2;
            for (int i = 0; i < 14; ++i) {
                const double mid = (near + far) / 2;
                (at(mid).covered > want ? near : far) = mid;
            }
            for (double dist = far; dist < far + 40; dist += 1) {
                const Try e = at(dist);
                if (e.covered < 0.02) break;
                if (!acceptable(e)) continue;
                if (std::abs(e.covered - want) < std::abs(best.covered - want)) best = e;
                break;
            }
        }
    }
    if (best.candidate < 0 || best.covered < 0.02) return;
    Surface cover = std::move(candidates[std::size_t(best.candidate)]);
    const AlphaView ca(cover.get());
    Target moved = {t.request, nullptr, t.centre};
    centreOn(moved, best.box);
    // The cover must not reach into a neighbour's box either.
    const int ux = moved.x + best.ux, uy = moved.y + best.uy;
    for (const Target& o : targets_)
        if (&o != &t && inkInside(ca, ux, uy, o.keepOut) > o.budget) return;
    for (Target& o : targets_)
        if (&o != &t) o.budget -= inkInside(ca, ux, uy, o.keepOut);
    t.x = moved.x, t.y = moved.y, t.keepOut = moved.keepOut, t.budget = moved.budget;
    pieces_.push_back({std::move(cover), ux, uy, true, kinds[std::size_t(best.candidate)]});
}

// Every hidden thing has company: pieces of its surroundings close around
// it, some in its colours, and look-alikes of other kinds.
void Painter::planCompany() {
    for (const Target& t : targets_) {
        // The sky is plain: a thing up there needs more company to be among things.
        const bool inSky = rooms_.skyLine > 0 && t.centre.y < rooms_.skyLine;
        const int ring = int(d_.ringPieces + rng_.uniform()) + (inSky ? 2 : 0);
        const int decoys = int(d_.decoys + rng_.uniform());
        const double start = rng_.range(0, 2 * M_PI);
        for (int i = 0; i < ring + decoys; ++i) {
            const bool decoy = i >= ring;
            const std::string_view kind = t.request.kind->name;
            CutOutRequest r = pieceRequest(
                decoy ? lookAlike(kind, t.centre.y) : pickKind(t.centre.y), 1.0, mainDim_);
            if (decoy || rng_.uniform() < d_.colourMatch) r.ink = t.request.ink;
            Surface cut = renderCutOut(r);
            const double angle = decoy ? rng_.range(0, 2 * M_PI)
                                       : start + i * 2 * M_PI / ring + rng_.range(-0.3, 0.3);
            const double reach = (largerSide(t.cut) + largerSide(cut)) / 2.0;
            // Near the picture's edge, what would fall outside goes to the other side.
            double dx = std::cos(angle), dy = std::sin(angle);
            if (t.centre.x + dx * reach < 0 || t.centre.x + dx * reach > kPictureWidth) dx = -dx;
            if (t.centre.y + dy * reach < 0 || t.centre.y + dy * reach > kPictureHeight) dy = -dy;
            for (double dist = reach * (decoy ? 1.0 : 0.6); dist < reach * 2.6; dist += 3)
                if (place(cut, r.kind->name, t.centre.x + dx * dist, t.centre.y + dy * dist)) break;
        }
    }
}

void Painter::planBands(const std::vector<ClutterBand>& bands) {
    for (const ClutterBand& band : bands) {
        const int count = int(std::lround(band.count * d_.clutterScale));
        for (int i = 0; i < count; ++i) {
            const double x = band.area.x + rng_.range(0, band.area.w),
                         y = band.area.y + rng_.range(0, band.area.h);
            const CutOutRequest r = pieceRequest(pickKind(y), band.sizeFactor, band.dim);
            Surface cut = renderCutOut(r);
            for (int attempt = 0; attempt < 4; ++attempt) {
                const double dx = attempt ? rng_.range(-40, 40) : 0,
                             dy = attempt ? rng_.range(-40, 40) : 0;
                if (place(cut, r.kind->name, x + dx, y + dy)) break;
            }
        }
    }
}

void paintOn(cairo_t* cr, const Surface& s, int x, int y) {
    cairo_set_source_surface(cr, s.get(), x, y);
    cairo_paint(cr);
}

Surface copyOf(const Surface& s) {
    Surface out =
        newSurface(cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get()));
    Context c = newContext(out);
    cairo_set_operator(c.get(), CAIRO_OPERATOR_SOURCE);
    paintOn(c.get(), s, 0, 0);
    return out;
}

// Light, brush strokes, vignette and grain over everything, hidden things
// included: the same for both paintings, so they differ only where the
// hidden things are.
void finishScene(cairo_surface_t* s, int level, const Palette& p, const Lighting& light) {
    {
        cairo_t* cr = cairo_create(s);
        Rng rng = Rng::forName("finish " + std::to_string(level));
        lightPool(cr, light.x, light.y, light.radius, p.light, 0.28);
        brushStrokes(cr, rng, kPictureWidth, kPictureHeight, p, 2200);
        vignette(cr, kPictureWidth, kPictureHeight, light.vignette);
        cairo_destroy(cr);
    }
    Rng grain = Rng::forName("grain " + std::to_string(level));
    addGrain(s, grain, 0.022);
}

// The coverage of some pieces, per picture pixel.
std::vector<std::uint8_t> coverage(
    const std::vector<std::pair<const Surface*, PicturePoint>>& parts) {
    Surface mask = newSurface(kPictureWidth, kPictureHeight);
    {
        Context c = newContext(mask);
        for (const auto& [s, at] : parts) paintOn(c.get(), *s, at.x, at.y);
    }
    const AlphaView a(mask.get());
    std::vector<std::uint8_t> out(std::size_t(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            out[std::size_t(y) * kPictureWidth + x] = std::uint8_t(a.at(x, y));
    return out;
}

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                  y * cairo_image_surface_get_stride(s))[x];
}

// The sprite of one thing: the pixels where the full scene differs from the
// picture within the thing's body, in the smallest box with even sides
// centred on its catalogue position. Where that box is wider than what
// shows, its edge repeats the row or column next to it, so the sprite still
// touches every side of its box.
bool cutSprite(const Target& t, cairo_surface_t* full, cairo_surface_t* picture,
               PaintedObject& out) {
    const AlphaView body(t.cut.get());
    std::vector<char> shows(std::size_t(body.w) * body.h, 0);
    int x0 = kPictureWidth, y0 = kPictureHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < body.h; ++y)
        for (int x = 0; x < body.w; ++x) {
            const int px = t.x + x, py = t.y + y;
            if (body.at(x, y) == 0 || px < 0 || py < 0 || px >= kPictureWidth ||
                py >= kPictureHeight)
                continue;
            if (pixel(full, px, py) == pixel(picture, px, py)) continue;
            shows[std::size_t(y) * body.w + x] = 1;
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px + 1),
            y1 = std::max(y1, py + 1);
        }
    if (x1 < 0) return false;
    const int hw = std::max(t.centre.x - x0, x1 - t.centre.x),
              hh = std::max(t.centre.y - y0, y1 - t.centre.y);
    PixelBox box{t.centre.x - hw, t.centre.y - hh, 2 * hw, 2 * hh};
    std::vector<char> mask(std::size_t(box.w) * box.h, 0);
    auto m = [&](int x, int y) -> char& { return mask[std::size_t(y) * box.w + x]; };
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x) {
            const int bx = box.x + x - t.x, by = box.y + y - t.y;
            if (bx >= 0 && by >= 0 && bx < body.w && by < body.h)
                m(x, y) = shows[std::size_t(by) * body.w + bx];
        }
    const int ix0 = x0 - box.x, iy0 = y0 - box.y, ix1 = x1 - box.x, iy1 = y1 - box.y;
    for (int x = ix0 - 1; x >= 0; --x)
        for (int y = 0; y < box.h; ++y) m(x, y) = m(x + 1, y);
    for (int x = ix1; x < box.w; ++x)
        for (int y = 0; y < box.h; ++y) m(x, y) = m(x - 1, y);
    for (int y = iy0 - 1; y >= 0; --y)
        for (int x = 0; x < box.w; ++x) m(x, y) = m(x, y + 1);
    for (int y = iy1; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x) m(x, y) = m(x, y - 1);
    out.sprite = newSurface(box.w, box.h);
    auto* data = cairo_image_surface_get_data(out.sprite.get());
    const int stride = cairo_image_surface_get_stride(out.sprite.get());
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x)
            if (m(x, y))
                reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                    pixel(full, box.x + x, box.y + y);
    cairo_surface_mark_dirty(out.sprite.get());
    out.box = box;
    return true;
}

bool Painter::paint(PaintedLevel& out) {
    Surface base = newSurface(kPictureWidth, kPictureHeight);
    Lighting light;
    std::vector<ClutterBand> bands;
    {
        Context c = newContext(base);
        Rng rng = Rng::forName("picture " + std::to_string(level_));
        SceneContext scene{c.get(), rng, art_.palette, {}, {}};
        art_.paint(scene);
        light = scene.light;
        bands = scene.bands;
    }
    if (!bands.empty()) mainDim_ = bands.front().dim;
    planTargets();
    planCompany();
    planBands(bands);

    // Behind the hidden things: the room and its clutter, the same in both paintings.
    {
        Context c = newContext(base);
        for (const Piece& p : pieces_)
            if (!p.front) paintOn(c.get(), p.cut, p.x, p.y);
    }
    auto paintScene = [&](bool withHidden) {
        Surface s = copyOf(base);
        {
            Context c = newContext(s);
            if (withHidden)
                for (const Target& t : targets_) paintOn(c.get(), t.cut, t.x, t.y);
            for (const Piece& p : pieces_)
                if (p.front) paintOn(c.get(), p.cut, p.x, p.y);
        }
        finishScene(s.get(), level_, art_.palette, light);
        return s;
    };
    out.picture = paintScene(false);
    out.full = paintScene(true);

    std::vector<std::pair<const Surface*, PicturePoint>> clutter, hidden, front;
    for (const Piece& p : pieces_) {
        clutter.push_back({&p.cut, {p.x, p.y}});
        if (p.front) front.push_back({&p.cut, {p.x, p.y}});
        out.clutter.push_back({p.kind,
                               {p.x, p.y, cairo_image_surface_get_width(p.cut.get()),
                                cairo_image_surface_get_height(p.cut.get())}});
    }
    for (const Target& t : targets_) hidden.push_back({&t.cut, {t.x, t.y}});
    out.clutterCoverage = coverage(clutter);
    out.hiddenCoverage = coverage(hidden);
    const std::vector<std::uint8_t> inFront = coverage(front);

    for (std::size_t k = 0; k < targets_.size(); ++k) {
        const Target& t = targets_[k];
        PaintedObject& o = out.objects[k];
        o.request = t.request;
        if (!cutSprite(t, out.full.get(), out.picture.get(), o)) {
            std::fprintf(stderr, "content: level %d: hidden thing %zu does not show\n", level_,
                         k + 1);
            return false;
        }
        const AlphaView a(t.cut.get());
        int bodyPixels = 0, hiddenPixels = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const int px = t.x + x, py = t.y + y;
                if (a.at(x, y) < 128 || px < 0 || py < 0 || px >= kPictureWidth ||
                    py >= kPictureHeight)
                    continue;
                ++bodyPixels;
                hiddenPixels += inFront[std::size_t(py) * kPictureWidth + px] >= 128;
            }
        o.covered = bodyPixels ? double(hiddenPixels) / bodyPixels : 0;
    }
    // Outside the hidden things' bodies both paintings must agree to the
    // pixel, or a find would change the scene around it.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (out.hiddenCoverage[std::size_t(y) * kPictureWidth + x] == 0 &&
                pixel(out.full.get(), x, y) != pixel(out.picture.get(), x, y)) {
                std::fprintf(stderr, "content: level %d: the two paintings differ at %d, %d\n",
                             level_, x, y);
                return false;
            }
    return true;
}

}  // namespace

bool paintLevel(int level, PaintedLevel& out) { return Painter(level).paint(out); }

}  // namespace content
