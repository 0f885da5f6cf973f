// How hard each level is to search: the first levels roomy and readable,
// the last ones dense and camouflaged. Every figure moves in a straight line
// from the first level to the last of the catalogue, so the curve rises
// steadily and one table says it.
#pragma once

#include <algorithm>

namespace content {

struct Difficulty {
    double clutterScale;       // times the pieces the room's painter asks for
    double sizeLow, sizeHigh;  // the larger side of clutter and hidden things alike, in pixels
    double ringPieces;         // clutter pieces close around each hidden thing
    double decoys;  // look-alikes near each hidden thing (another kind, a similar shape or colour)
    double coverChance;  // share of hidden things partly behind something
    double cover;        // how much of such a thing is hidden (never above a third)
    double colourMatch;  // chance that a piece near a hidden thing shares its colours
    double fade;         // times the room's own fade towards its shadow, for every piece
    double maxAngle;     // tilt, radians, the same for clutter and hidden things
    double
        blend;  // how far a hidden thing fades towards the colours around it, not the room's shadow
};

// clang-format off
inline constexpr Difficulty kFirstLevel{0.60, 54, 84, 2, 0.5, 0.4, 0.12, 0.25, 0.7, 0.5, 0.0};
inline constexpr Difficulty kLastLevel {1.45, 40, 54, 7, 3.0, 1.0, 0.30, 0.85, 1.3, 0.5, 1.0};
// clang-format on

// Level `level` of a catalogue of `levelCount` (a catalogue of one level
// plays at the first level's figures).
inline Difficulty difficulty(int level, int levelCount) {
    const double t =
        levelCount > 1 ? std::clamp(double(level - 1) / (levelCount - 1), 0.0, 1.0) : 0.0;
    auto at = [t](double a, double b) { return a + (b - a) * t; };
    const Difficulty &a = kFirstLevel, &b = kLastLevel;
    return {at(a.clutterScale, b.clutterScale),
            at(a.sizeLow, b.sizeLow),
            at(a.sizeHigh, b.sizeHigh),
            at(a.ringPieces, b.ringPieces),
            at(a.decoys, b.decoys),
            at(a.coverChance, b.coverChance),
            at(a.cover, b.cover),
            at(a.colourMatch, b.colourMatch),
            at(a.fade, b.fade),
            at(a.maxAngle, b.maxAngle),
            at(a.blend, b.blend)};
}

}  // namespace content
