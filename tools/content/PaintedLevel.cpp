#include "PaintedLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Difficulty.h"
#include "LevelArt.h"
#include "levels/LevelLayout.h"

namespace content {

LevelSource catalogueLevel(int level) {
    return {level, hiddenten::kLevelCount, hiddenten::levelRecord(level).objects, &levelArt(level),
            &roomThings(level)};
}

double objectSizeLimit(
    const std::array<hiddenten::DesignPoint, hiddenten::kObjectsPerLevel>& objects, int k) {
    const hiddenten::DesignPoint p = objects[std::size_t(k - 1)];
    // Strictly inside the play area, with a pixel to spare for rounding.
    double limit = 2 * std::min({p.x - hiddenten::levellayout::kPlayLeft,
                                 hiddenten::levellayout::kPlayRight - p.x,
                                 p.y - hiddenten::levellayout::kPlayBottom,
                                 hiddenten::levellayout::kPlayTop - p.y}) -
                   2;
    for (std::size_t j = 0; j < objects.size(); ++j) {
        if (int(j) == k - 1) continue;
        // Two boxes no larger than their centres' Chebyshev distance cannot overlap.
        const double d = std::max(std::abs(objects[j].x - p.x), std::abs(objects[j].y - p.y));
        limit = std::min(limit, d - 2);
    }
    return std::clamp(limit, 41.0, 90.0);  // the cut-out's larger side lands on limit - 1 at worst
}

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
    std::string_view place;
};

// The rows and columns where a cut-out's body (not its faint shadow) lies.
struct BodyExtent {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};
BodyExtent bodyOf(const AlphaView& a) {
    BodyExtent e{a.w, a.h, 0, 0};
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.at(x, y) >= 128)
                e.x0 = std::min(e.x0, x), e.y0 = std::min(e.y0, y), e.x1 = std::max(e.x1, x + 1),
                e.y1 = std::max(e.y1, y + 1);
    if (e.x1 == 0) e = {0, 0, a.w, a.h};
    return e;
}

// A support painted under or above a hidden thing that rests on nothing
// the room has.
struct Support {
    enum { Shelf, Hook, Line, Stand } kind;
    double x0, x1, y, to;  // to: the hook's or line's top, the stand's ground
};

constexpr double kBehindBudget = 0.035;  // of a box, for clutter behind the thing
constexpr double kCoverBudget = 0.06;    // of a box, for the part of its cover inside it
constexpr double kMostCovered = 0.33;
constexpr int kSmallestSide = 42;            // the cut stays at least 40 after rounding its box
constexpr int kNarrowestSide = 28;           // and its other side at least 26
constexpr double kMostOfOneKind = 0.07;      // of the clutter laid so far
constexpr double kLargestShare = 0.08;       // of a level's clutter, for any kind
constexpr double kMostOfOneSkyKind = 0.055;  // of the clutter laid so far, in a sky
constexpr double kMostOverlapped = 0.4;      // of a clutter piece, by the pieces before it
constexpr double kNear = 70;                 // px: what lies around a hidden thing
// What hangs on a wall hangs on its own hook with room around it, as on a
// real wall, not in a cloud; what flies keeps a little room too. The gap is
// a share of the piece's larger side, on every side of its body.
constexpr double kHangingGap = 0.45;
constexpr double kFlyingGap = 0.2;

struct Target {
    CutOutRequest request;
    Surface cut;
    PicturePoint centre;  // the catalogue position on the picture
    int x = 0, y = 0;     // where the cut-out's top-left corner goes
    Rect keepOut{};       // the box the player will tap: clutter stays out of it
    double budget = 0;    // clutter pixels still allowed inside keepOut
    std::string_view place = "none";
    PlaceKind on = PlaceKind::Floor;
    int near = 0;                   // clutter pieces within kNear of its centre
    bool coveredByTheRoom = false;  // what kind of place it rests on
                                    // (covers stand there too)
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
    explicit Painter(const LevelSource& source)
        : source_(source),
          art_(*source.art),
          rooms_(*source.room),
          d_(difficulty(source.level, source.levelCount)),
          rng_(Rng::forName("clutter " + std::to_string(source.level))) {
        hiddenKinds_.assign(art_.things.begin(), art_.things.end());
    }

    bool paint(PaintedLevel& out);

private:
    // The room's kinds that may go on a place, not hidden in the level and
    // not yet at their share of the clutter.
    std::vector<std::string_view> kindsFor(const Place& place) const {
        std::vector<std::string_view> kinds;
        const bool sky = place.kind == PlaceKind::Sky;
        for (std::string_view k : sky ? rooms_.sky : rooms_.room)
            if (!contains(hiddenKinds_, k) && fits(k, place.kind) && withinShare(k, sky))
                kinds.push_back(k);
        return kinds;
    }
    // A kind may take one more piece while it stays within its share of
    // what has been laid so far (a place that only a few kinds fit, a wall
    // or a sky, waits for the others).
    // The last pieces, laid beside a thing that would stand alone, may take
    // a kind up to the share itself (kLargestShare of what lies there now).
    // A sky's few kinds keep some of their share for the company of what
    // flies among them.
    bool withinShare(std::string_view kind, bool sky) const {
        if (lastPieces_) return uses(kind) + 1 <= kLargestShare * double(usedKinds_.size());
        return uses(kind) + 1 <=
               (sky ? kMostOfOneSkyKind : kMostOfOneKind) * double(usedKinds_.size() + 1) + 1;
    }
    int uses(std::string_view kind) const {
        return int(std::count(usedKinds_.begin(), usedKinds_.end(), kind));
    }

    // The least used of the kinds that fit, so that no kind crowds the room.
    const ObjectKind* pickKind(const Place& place) {
        const std::vector<std::string_view> kinds = kindsFor(place);
        if (kinds.empty()) return nullptr;
        int fewest = 1 << 20;
        for (std::string_view k : kinds) fewest = std::min(fewest, uses(k));
        std::vector<std::string_view> least;
        for (std::string_view k : kinds)
            if (uses(k) == fewest) least.push_back(k);
        return &objectNamed(least[std::size_t(rng_.below(int(least.size())))]);
    }

    // A kind like the target that belongs on the place; where the room has
    // none, one of the room's own things (it then shares the target's colours).
    const ObjectKind* lookAlike(std::string_view target, const Place& place) {
        const std::vector<std::string_view> here = kindsFor(place);
        std::vector<std::string_view> similar;
        for (const auto& group : kLookAlikes)
            if (contains(group, target))
                for (std::string_view k : group)
                    if (k != target && contains(here, k) && !contains(similar, k))
                        similar.push_back(k);
        if (similar.empty() || (similar.size() < 2 && rng_.uniform() < 0.5)) return pickKind(place);
        return &objectNamed(similar[std::size_t(rng_.below(int(similar.size())))]);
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

    // Places a piece with its top-left corner at (px, py) if it keeps out
    // of the hidden things' boxes; true when it was placed.
    bool place(Surface& cut, std::string_view kind, const Place& where, int px, int py) {
        const AlphaView a(cut.get());
        const double cx = px + a.w / 2.0, cy = py + a.h / 2.0;
        if (cx < 8 || cy < 8 || cx > kPictureWidth - 8 || cy > kPictureHeight - 8) return false;
        // Each piece shows most of itself: the room holds things, not a heap.
        int body = 0, overlap = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const int X = px + x, Y = py + y;
                if (a.at(x, y) < 128 || X < 0 || Y < 0 || X >= kPictureWidth || Y >= kPictureHeight)
                    continue;
                ++body;
                overlap += taken_[std::size_t(Y) * kPictureWidth + X];
            }
        if (overlap > kMostOverlapped * body) return false;
        const bool hung = where.kind == PlaceKind::Wall || where.kind == PlaceKind::Sky;
        const BodyExtent e = bodyOf(a);
        const Rect hangs{px + e.x0, py + e.y0, px + e.x1, py + e.y1};
        if (hung) {
            const double gap = (where.kind == PlaceKind::Wall ? kHangingGap : kFlyingGap) *
                               std::max(hangs.x1 - hangs.x0, hangs.y1 - hangs.y0);
            for (const Rect& o : hung_)
                if (hangs.x0 - gap < o.x1 && o.x0 < hangs.x1 + gap && hangs.y0 - gap < o.y1 &&
                    o.y0 < hangs.y1 + gap)
                    return false;
        }
        std::array<int, hiddenten::kObjectsPerLevel> ink{};
        std::array<bool, hiddenten::kObjectsPerLevel> near{};
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            const Target& t = targets_[k];
            ink[k] = inkInside(a, px, py, t.keepOut);
            near[k] = std::hypot(cx - t.centre.x, cy - t.centre.y) <= kNear;
            if (ink[k] > t.budget || (near[k] && t.near + 1 > nearCap_)) return false;
        }
        for (std::size_t k = 0; k < targets_.size(); ++k)
            targets_[k].budget -= ink[k], targets_[k].near += near[k];
        if (hung) hung_.push_back(hangs);
        if (where.kind == PlaceKind::Wall) {  // outdoors, on a line of its own
            const double x = px + (e.x0 + e.x1) / 2.0, y = py + e.y0 + 2;
            const bool line = rooms_.skyLine > 0;
            supports_.push_back(
                {line ? Support::Line : Support::Hook, x, x, y, line ? 0.0 : y - 12});
        }
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const int X = px + x, Y = py + y;
                if (a.at(x, y) >= 128 && X >= 0 && Y >= 0 && X < kPictureWidth &&
                    Y < kPictureHeight)
                    taken_[std::size_t(Y) * kPictureWidth + X] = 1;
            }
        pieces_.push_back({std::move(cut), px, py, false, kind, placeName(where.kind)});
        usedKinds_.push_back(kind);
        return true;
    }

    // A piece of the given kind laid on the place at random: standing on a
    // surface or the floor with its body's bottom on the line, hanging on a
    // wall, flying in the sky (within: only on that part of the place). A few
    // tries, then it is left out.
    bool lay(const ObjectKind* kind, const Place& where, const Ink* ink,
             const Box* within = nullptr);
    void keepCompany();

    void planTargets(cairo_surface_t* room);
    void supportTargets();
    bool coverTarget(Target& t, bool byTheRoom = false);
    Surface roomPartBefore(const Target& t, Rgb wood) const;
    Rgb roomPartColour(const Target& t, Rect part) const;
    void planClutter(int count);

    const LevelSource& source_;
    const LevelArt& art_;
    const RoomThings& rooms_;
    Difficulty d_;
    Rng rng_;
    std::vector<std::string_view> hiddenKinds_, usedKinds_;
    std::vector<Target> targets_;
    std::vector<Piece> pieces_;
    std::vector<Place> places_;
    std::vector<Support> supports_;
    std::vector<Rect> hung_;  // the bodies of what hangs or flies, each with room around it
    cairo_surface_t* room_ = nullptr;  // the room's structure, before anything is laid in it
    double mainDim_ = 0.25;
    double nearCap_ = 1e9;
    bool lastPieces_ = false;
    std::vector<std::uint8_t> taken_ =  // picture pixels under a piece of clutter
        std::vector<std::uint8_t>(std::size_t(kPictureWidth) * kPictureHeight,
                                  0);  // clutter pieces allowed within kNear of a hidden thing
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

// A thin thing upright would show a sliver of a box: tilted, it shows a
// wider one at the same larger side.
void widen(Target& t) {
    for (int step = 0; step < 6; ++step) {
        const int w = cairo_image_surface_get_width(t.cut.get()),
                  h = cairo_image_surface_get_height(t.cut.get());
        if (std::min(w, h) >= kNarrowestSide) return;
        t.request.angle += t.request.angle >= 0 ? 0.15 : -0.15;
        t.cut = renderCutOut(t.request);
    }
}

// The mean colour of a picture over a box (opaque pixels, premultiplied
// equals straight there).
Rgb meanColour(cairo_surface_t* s, Rect b) {
    cairo_surface_flush(s);
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    double r = 0, g = 0, bl = 0;
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(kPictureHeight, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(kPictureWidth, b.x1); ++x, ++n) {
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            r += (p >> 16 & 0xff) / 255.0, g += (p >> 8 & 0xff) / 255.0, bl += (p & 0xff) / 255.0;
        }
    return n ? Rgb{r / n, g / n, bl / n} : Rgb{0.5, 0.5, 0.5};
}

void Painter::planTargets(cairo_surface_t* room) {
    room_ = room;
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        Target t;
        t.request = pieceRequest(&objectNamed(art_.things[std::size_t(k - 1)]), 1.0, mainDim_);
        t.request.ink = art_.palette.ink(k);
        t.request.size =
            std::min(objectSizeLimit(source_.objects, k), std::max(t.request.size, 44.0));
        t.cut = renderCutOut(t.request);
        widen(t);
        t.centre = pictureSpot(source_.objects[std::size_t(k - 1)]);
        targets_.push_back(std::move(t));
    }
    separate(targets_);
    // Until its cover is known, a thing's box is its whole cut-out.
    for (Target& t : targets_) {
        const AlphaView a(t.cut.get());
        centreOn(t, {0, 0, a.w, a.h});
    }
    // Later levels fade a thing towards what lies around it rather than the
    // room's shadow: hidden by the light, in the same colours its thumbnail
    // shows.
    if (d_.blend > 0)
        for (Target& t : targets_) {
            const Rect& b = t.keepOut;
            const int m = std::max(b.x1 - b.x0, b.y1 - b.y0) / 2;
            const Rgb around = meanColour(room, {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m});
            t.request.dimTowards = mix(t.request.dimTowards, around, d_.blend);
            t.request.dim = std::min(0.75, t.request.dim + 0.4 * d_.blend);
            t.cut = renderCutOut(t.request);
            centreOn(t, {0, 0, cairo_image_surface_get_width(t.cut.get()),
                         cairo_image_surface_get_height(t.cut.get())});
        }
    supportTargets();
    // From the fourth level of fifteen on, two things stand partly behind
    // the room itself: the raised rim of the shelf or table they stand on,
    // or of the crate they lie in.
    const bool theRoomHides = (source_.level - 1) * 14 >= 3 * (source_.levelCount - 1);
    // On the floor the rim is the front of the crate it lies in. (A thing on
    // a post outdoors has none: it would float in the sky.)
    for (int hiddenByTheRoom = 0; Target & t : targets_)
        if (theRoomHides && hiddenByTheRoom < 2 &&
            ((t.on == PlaceKind::Shelf && t.place != "stand") || t.on == PlaceKind::Floor))
            hiddenByTheRoom += coverTarget(t, true);
    for (Target& t : targets_)
        if (rng_.uniform() < d_.coverChance && !t.coveredByTheRoom) coverTarget(t);
}

// Each hidden thing rests, hangs or flies where such a thing can: on one of
// the room's places if it lies on one, else on a support painted for it (a
// short shelf indoors, a post outdoors, a hook or a line for what hangs).
void Painter::supportTargets() {
    for (Target& t : targets_) {
        const std::string_view kind = t.request.kind->name;
        const BodyExtent e = bodyOf(AlphaView(t.cut.get()));
        const double left = t.x + e.x0, right = t.x + e.x1, top = t.y + e.y0,
                     bottom = t.y + e.y1 - 1, cx = (left + right) / 2, cy = (top + bottom) / 2;
        auto inside = [](const Box& b, double x, double y) {
            return x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;
        };
        const Place* found = nullptr;
        for (const Place& p : places_) {
            const Box& b = p.area;
            const bool there =
                p.kind == PlaceKind::Shelf
                    ? cx >= b.x && cx <= b.x + b.w && bottom >= b.y - 5 && bottom <= b.y + b.h + 5
                : p.kind == PlaceKind::Floor ? inside(b, cx, bottom)
                                             : inside(b, cx, cy);
            if (there && fits(kind, p.kind)) {
                found = &p;
                break;
            }
        }
        if (found) {
            t.place = placeName(found->kind), t.on = found->kind;
            continue;
        }
        if (hangs(kind)) {
            // Indoors from a nail just above it; outdoors (over water or land
            // too) from a line out of the picture.
            const bool line = rooms_.skyLine > 0;
            supports_.push_back(
                {line ? Support::Line : Support::Hook, cx, cx, top + 2, line ? 0.0 : top - 14});
            t.place = line ? "line" : "hook", t.on = PlaceKind::Wall;
            // Outdoors more may hang beside it, each on its line.
            if (line)
                places_.push_back(
                    {PlaceKind::Wall, {left - 50, top, right - left + 100, bottom - top}});
            continue;
        }
        if (rooms_.skyLine > 0) {  // outdoors nothing is on a wall: a post from the ground
            double groundY = kPictureHeight;
            for (const Place& p : places_)
                if (p.kind == PlaceKind::Floor && p.area.y > bottom)
                    groundY = std::min(groundY, p.area.y + 10);
            // Its plate is wide enough for a piece or two of the room beside it.
            supports_.push_back({Support::Stand, left - 24, right + 24, bottom - 2, groundY});
            places_.push_back({PlaceKind::Shelf, {left - 24, bottom - 2, right - left + 48, 0}});
            t.place = "stand", t.on = PlaceKind::Shelf;
            continue;
        }
        // A short shelf, with room for a thing or two of the room's beside it.
        supports_.push_back({Support::Shelf, left - 34, right + 34, bottom - 2, 0});
        places_.push_back({PlaceKind::Shelf, {left - 30, bottom - 2, right - left + 60, 0}});
        t.place = "shelf", t.on = PlaceKind::Shelf;
    }
}

// Something in front of the thing, over one of its ends, hiding about the
// share the level asks for; the part of the cover inside the thing's box
// stays a sliver, and the thing's box keeps its larger side at 42 px and its
// other at 28. A thing that stands or lies is covered by another that
// stands on the same place just in front of it; one that hangs by another
// hanging beside it, one in the sky by what flies there.
bool Painter::coverTarget(Target& t, bool byTheRoom) {
    const bool inSky = t.on == PlaceKind::Sky;
    // The room's own part takes no turn of the clutter's random source, so
    // the rest of the room is laid as it would be without it.
    const double want = byTheRoom ? std::clamp(d_.cover, 0.15, 0.25)
                                  : std::min(kMostCovered, d_.cover * rng_.range(0.7, 1.15));
    const AlphaView ta(t.cut.get());
    const BodyExtent tb = bodyOf(ta);
    int body = 0;
    for (int y = 0; y < ta.h; ++y)
        for (int x = 0; x < ta.w; ++x) body += ta.at(x, y) >= 128;
    if (body == 0) return false;

    struct Try {
        double covered = 0;
        Rect box{};
        int ux = 0, uy = 0, inBox = 0;
        int candidate = -1;
    };
    // A few things that could stand in front, upright so that their straight
    // sides (a book's edge, a cup's base, a cloud's flat underside) can cut
    // across the thing's end; the one that comes nearest the wish wins.
    std::vector<Surface> candidates;
    std::vector<std::string_view> kinds;
    const Place on{t.on, {}};
    if (byTheRoom) {
        candidates.push_back(roomPartBefore(t, art_.palette.wood));
        kinds.push_back(t.on == PlaceKind::Floor ? "crate" : "rim");
    }
    for (int i = 0; i < 3 && !byTheRoom; ++i) {
        const ObjectKind* kind = pickKind(on);
        if (!kind) break;
        CutOutRequest r = pieceRequest(kind, 1.0, mainDim_);
        r.size = std::max(r.size, largerSide(t.cut) * 0.9);
        r.angle = 0;
        candidates.push_back(renderCutOut(r));
        kinds.push_back(r.kind->name);
    }
    Try best;
    const double start = byTheRoom ? 0 : rng_.below(2) * M_PI / 4;
    for (int ci = 0; ci < int(candidates.size()); ++ci) {
        const AlphaView ca(candidates[std::size_t(ci)].get());
        const BodyExtent cb = bodyOf(ca);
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
            const int w = e.box.x1 - e.box.x0, h = e.box.y1 - e.box.y0;
            return e.box.x1 > e.box.x0 && std::max(w, h) >= kSmallestSide &&
                   std::min(w, h) >= kNarrowestSide && e.inBox <= kCoverBudget * e.box.area() &&
                   e.covered <= kMostCovered;
        };
        // Standing in front: the cover's body ends 3 px below the thing's,
        // beside it on a shelf, beside or lower (nearer) on a floor; what
        // hangs or flies may come from any side.
        const int standY = tb.y1 + 3 - cb.y1;
        const bool free = inSky || t.on == PlaceKind::Wall;
        const int directions = free ? 8 : t.on == PlaceKind::Floor ? 5 : 2;
        for (int dir = 0; dir < directions; ++dir) {
            const double a = free                       ? start + dir * M_PI / 4
                             : t.on == PlaceKind::Floor ? dir * M_PI / 4
                                                        : dir * M_PI;
            const double cx = std::cos(a), cy = std::sin(a);
            const bool level = !free && std::abs(cy) < 0.01;
            auto at = [&](double dist) {
                const int ux = int(std::lround(ta.w / 2.0 + cx * dist - ca.w / 2.0));
                return evaluate(
                    ux, level ? standY : int(std::lround(ta.h / 2.0 + cy * dist - ca.h / 2.0)));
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
    if (best.candidate < 0 || best.covered < 0.02) return false;
    Surface cover = std::move(candidates[std::size_t(best.candidate)]);
    Target moved = {t.request, nullptr, t.centre};
    centreOn(moved, best.box);
    const int ux = moved.x + best.ux, uy = moved.y + best.uy;
    // The room's part, now that its place is known, takes the colours of
    // what it is part of (the same shape, so the measures above still hold).
    if (byTheRoom)
        cover = roomPartBefore(
            t, roomPartColour(t, {ux, uy, ux + cairo_image_surface_get_width(cover.get()),
                                  uy + cairo_image_surface_get_height(cover.get())}));
    const AlphaView ca(cover.get());
    // The cover must not reach into a neighbour's box either.
    for (const Target& o : targets_)
        if (&o != &t && inkInside(ca, ux, uy, o.keepOut) > o.budget) return false;
    for (Target& o : targets_)
        if (&o != &t) o.budget -= inkInside(ca, ux, uy, o.keepOut);
    t.x = moved.x, t.y = moved.y, t.keepOut = moved.keepOut, t.budget = moved.budget;
    if (t.on == PlaceKind::Wall) {  // on its own nail, or its own line outdoors
        const BodyExtent cb = bodyOf(ca);
        const double x = ux + (cb.x0 + cb.x1) / 2.0, y = uy + cb.y0 + 2;
        const bool line = rooms_.skyLine > 0;
        supports_.push_back({line ? Support::Line : Support::Hook, x, x, y, line ? 0.0 : y - 14});
    }
    // A cover that hangs or flies is one of the hung pieces: clutter keeps its room from it too.
    if (t.on == PlaceKind::Wall || inSky) {
        const BodyExtent cb = bodyOf(ca);
        hung_.push_back({ux + cb.x0, uy + cb.y0, ux + cb.x1, uy + cb.y1});
    }
    if (!byTheRoom) usedKinds_.push_back(kinds[std::size_t(best.candidate)]);
    pieces_.push_back(
        {std::move(cover), ux, uy, true, kinds[std::size_t(best.candidate)], t.place});
    t.coveredByTheRoom = byTheRoom;
    return true;
}

// The raised rim of the shelf or table a thing stands on (or of the crate it
// lies in), in front of its lower end: wider than the thing and tall enough
// to reach below what it stands on.
Surface Painter::roomPartBefore(const Target& t, Rgb wood) const {
    const int w = cairo_image_surface_get_width(t.cut.get()) + 28,
              h = cairo_image_surface_get_height(t.cut.get()) / 2 + 12;
    Surface part = newSurface(w, h);
    Context c = newContext(part);
    // Its own random source: the clutter's is not touched by the room's parts.
    Rng rng = Rng::forName("room part " + std::to_string(source_.level) + " " +
                           std::to_string(t.centre.x) + " " + std::to_string(t.centre.y));
    if (t.on == PlaceKind::Floor)
        crateFront(c.get(), rng, w, h, wood);
    else
        shelfLip(c.get(), rng, w, h, wood);
    return part;
}

// A shelf's or table's lip is the plank it rises from, so it takes that
// plank's colour (a row just under the thing's foot); a crate on the floor is
// wood toned by the floor around it. A shelf painted for the thing alone
// (nothing of the room under it) is the room's wood.
Rgb Painter::roomPartColour(const Target& t, Rect part) const {
    if (!room_ || t.place == "shelf") return art_.palette.wood;
    if (t.on == PlaceKind::Floor) return mix(art_.palette.wood, meanColour(room_, part), 0.45);
    const int foot = part.y1 - 2;
    return meanColour(room_, {part.x0 + 4, foot, part.x1 - 4, foot + 8});
}

bool Painter::lay(const ObjectKind* kind, const Place& where, const Ink* ink, const Box* within) {
    // The part of the place to lay it on.
    Box b = where.area;
    if (within) {
        const double x0 = std::max(b.x, within->x), x1 = std::min(b.x + b.w, within->x + within->w);
        const double y0 = std::max(b.y, within->y), y1 = std::min(b.y + b.h, within->y + within->h);
        if (x1 < x0 || y1 < y0) return false;
        b = {x0, y0, x1 - x0, y1 - y0};
    }
    const double sizeFactor = where.kind == PlaceKind::Floor ? 1.0 : 0.9;
    CutOutRequest r = pieceRequest(kind, sizeFactor, mainDim_);
    if (ink) r.ink = *ink;
    // What stands on a shelf or hangs on a nail stands upright; on the
    // floor or in the air things lie and turn as they fell.
    if (where.kind == PlaceKind::Shelf || where.kind == PlaceKind::Wall)
        r.angle = rng_.range(-0.12, 0.12);
    Surface cut = renderCutOut(r);
    const AlphaView a(cut.get());
    const BodyExtent e = bodyOf(a);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const double x = b.x + rng_.range(0, b.w);
        int px = int(std::lround(x - (e.x0 + e.x1) / 2.0)), py = 0;
        switch (where.kind) {
            case PlaceKind::Shelf:
            case PlaceKind::Floor:
                py = int(std::lround(b.y + rng_.range(0, b.h) - e.y1 + 1));
                break;
            case PlaceKind::Wall:
            case PlaceKind::Sky:
                px = int(std::lround(x - a.w / 2.0));
                py = int(std::lround(b.y + rng_.range(0, b.h) - a.h / 2.0));
                break;
        }
        if (place(cut, kind->name, where, px, py)) return true;
    }
    return false;
}

// No thing stands alone: where the even spread left fewer than three pieces
// within twice a thing's size, the room's places nearby get one more each,
// beyond the thing's own surroundings (kNear) where they can.
void Painter::keepCompany() {
    lastPieces_ = true;
    for (const Target& t : targets_) {
        const double reach =  // twice the larger side of what shows, a little inside
            2.0 * std::max(t.keepOut.x1 - t.keepOut.x0, t.keepOut.y1 - t.keepOut.y0) - 4;
        auto company = [&] {
            int n = 0;
            for (const Piece& p : pieces_) {
                const double cx = p.x + cairo_image_surface_get_width(p.cut.get()) / 2.0,
                             cy = p.y + cairo_image_surface_get_height(p.cut.get()) / 2.0;
                n += std::hypot(cx - t.centre.x, cy - t.centre.y) <= reach;
            }
            return n;
        };
        const Box near{t.centre.x - reach * 0.7, t.centre.y - reach * 0.7, reach * 1.4,
                       reach * 1.4};
        for (int attempt = 0; attempt < 80 && company() < 3; ++attempt) {
            const Place& where = places_[std::size_t(rng_.below(int(places_.size())))];
            if (const ObjectKind* kind = pickKind(where)) lay(kind, where, nullptr, &near);
        }
        // In the last levels a look-alike or two in the thing's colours lies
        // in its wider surroundings, so that it is not the one bright spot
        // there (the pile rule still keeps them off its close surroundings).
        const double wide = 3.2 * largerSide(t.cut);
        const Box around{t.centre.x - wide, t.centre.y - wide, 2 * wide, 2 * wide};
        for (int laid = 0, attempt = 0; laid < int(3 * d_.blend) && attempt < 30; ++attempt) {
            const Place& where = places_[std::size_t(rng_.below(int(places_.size())))];
            if (const ObjectKind* kind = lookAlike(t.request.kind->name, where))
                laid += lay(kind, where, &t.request.ink, &around);
        }
    }
}

// The room's clutter: spread over its places by how much each holds, of the
// room's own kinds, the least used first; among it the look-alikes of each
// hidden thing (a similar kind, or the room's own in the thing's colours),
// anywhere in the room rather than beside the thing, so no pile marks it.
void Painter::planClutter(int count) {
    std::vector<double> weights;
    double total = 0;
    for (const Place& p : places_) {
        const double room = p.kind == PlaceKind::Shelf   ? p.area.w * 40
                            : p.kind == PlaceKind::Floor ? p.area.w * p.area.h * 0.3
                            : p.kind == PlaceKind::Wall  ? p.area.w * p.area.h * 0.3
                                                         : p.area.w * p.area.h * 0.25;
        weights.push_back(total += room);
    }
    if (places_.empty()) return;
    auto somePlace = [&]() -> const Place& {
        const double at = rng_.range(0, total);
        for (std::size_t i = 0; i < places_.size(); ++i)
            if (at < weights[i]) return places_[i];
        return places_.back();
    };
    // A place no kind fits just now (a wall, a sky) passes the piece to another.
    auto lookAround = [&](auto&& kindThere) -> std::pair<const Place*, const ObjectKind*> {
        for (int attempt = 0; attempt < 6; ++attempt) {
            const Place& where = somePlace();
            if (const ObjectKind* kind = kindThere(where)) return {&where, kind};
        }
        return {nullptr, nullptr};
    };
    int decoys = 0;
    for (const Target& t : targets_) {
        const int n = int(d_.decoys + rng_.uniform());
        for (int i = 0; i < n; ++i, ++decoys) {
            const auto [where, kind] =
                lookAround([&](const Place& p) { return lookAlike(t.request.kind->name, p); });
            if (kind) lay(kind, *where, rng_.uniform() < d_.colourMatch ? &t.request.ink : nullptr);
        }
    }
    // A wall or a sky that has no room left passes the piece to another place.
    for (int i = decoys; i < count; ++i)
        for (int attempt = 0; attempt < 8; ++attempt) {
            const auto [where, kind] = lookAround([&](const Place& p) { return pickKind(p); });
            if (!kind || lay(kind, *where, nullptr)) break;
            if (where->kind != PlaceKind::Wall && where->kind != PlaceKind::Sky) break;
        }
}

void paintSupport(cairo_t* cr, const Support& u, const Palette& p) {
    switch (u.kind) {
        case Support::Shelf:
            bracketShelf(cr, u.x0, u.x1, u.y, p.wood);
            break;
        case Support::Hook:
        case Support::Line:
            hook(cr, u.x0, u.y, u.y - u.to, p.metal);
            break;
        case Support::Stand:
            stand(cr, (u.x0 + u.x1) / 2, u.y, (u.x1 - u.x0) / 2 + 6, u.to, p.wood);
            break;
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
    std::array<double, 3> litSum{}, ownSum{};
    for (int y = 0; y < body.h; ++y)
        for (int x = 0; x < body.w; ++x) {
            const int px = t.x + x, py = t.y + y;
            if (body.at(x, y) == 0 || px < 0 || py < 0 || px >= kPictureWidth ||
                py >= kPictureHeight)
                continue;
            if (pixel(full, px, py) == pixel(picture, px, py)) continue;
            shows[std::size_t(y) * body.w + x] = 1;
            if (body.at(x, y) == 255) {  // the thing's own colour, before and after the light
                const std::uint32_t lit = pixel(full, px, py), own = pixel(t.cut.get(), x, y);
                for (int c = 0; c < 3; ++c) {
                    litSum[c] += lit >> (16 - 8 * c) & 0xff;
                    ownSum[c] += own >> (16 - 8 * c) & 0xff;
                }
            }
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px + 1),
            y1 = std::max(y1, py + 1);
        }
    if (x1 < 0) return false;
    // What the room's light, vignette and strokes did to the thing's colours,
    // so that its thumbnail shows them as the room does.
    auto gain = [&](int c) {
        return ownSum[std::size_t(c)] > 0 ? litSum[std::size_t(c)] / ownSum[std::size_t(c)] : 1.0;
    };
    out.light = {gain(0), gain(1), gain(2)};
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
    int clutter = 0;
    {
        Context c = newContext(base);
        Rng rng = Rng::forName("picture " + std::to_string(source_.level));
        SceneContext scene{c.get(), rng, art_.palette, {}, 0, 0.25, 1, {}};
        art_.paint(scene);
        light = scene.light;
        places_ = scene.places;
        clutter = scene.clutter;
        mainDim_ = scene.dim;
        d_.coverChance = std::min(1.0, d_.coverChance * scene.cover);
        d_.cover = std::min(kMostCovered, d_.cover * scene.cover);
    }
    // The company each thing once had close around it now lies through the room.
    const int count =
        int(std::lround(clutter * d_.clutterScale + d_.ringPieces * hiddenten::kObjectsPerLevel));
    // Around a hidden thing no more clutter than around any place of the
    // room: the level's pieces spread evenly over the play area.
    nearCap_ = count * M_PI * kNear * kNear / (978.0 * 570.0);
    planTargets(base.get());
    planClutter(count);
    keepCompany();

    // Behind the hidden things: the room, the supports and the clutter, the
    // same in both paintings.
    {
        Context c = newContext(base);
        for (const Support& u : supports_) paintSupport(c.get(), u, art_.palette);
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
        finishScene(s.get(), source_.level, art_.palette, light);
        return s;
    };
    out.picture = paintScene(false);
    out.full = paintScene(true);

    std::vector<std::pair<const Surface*, PicturePoint>> pieces, hidden, front;
    for (const Piece& p : pieces_) {
        pieces.push_back({&p.cut, {p.x, p.y}});
        if (p.front) front.push_back({&p.cut, {p.x, p.y}});
        out.clutter.push_back({p.kind,
                               {p.x, p.y, cairo_image_surface_get_width(p.cut.get()),
                                cairo_image_surface_get_height(p.cut.get())},
                               p.place});
    }
    for (const Target& t : targets_) hidden.push_back({&t.cut, {t.x, t.y}});
    out.clutterCoverage = coverage(pieces);
    out.hiddenCoverage = coverage(hidden);
    const std::vector<std::uint8_t> inFront = coverage(front);

    for (std::size_t k = 0; k < targets_.size(); ++k) {
        const Target& t = targets_[k];
        PaintedObject& o = out.objects[k];
        o.request = t.request;
        o.place = t.place;
        if (!cutSprite(t, out.full.get(), out.picture.get(), o)) {
            std::fprintf(stderr, "content: level %d: hidden thing %zu does not show\n",
                         source_.level, k + 1);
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
                             source_.level, x, y);
                return false;
            }
    return true;
}

}  // namespace

bool paintLevel(const LevelSource& level, PaintedLevel& out) { return Painter(level).paint(out); }

}  // namespace content
