// The content of the fifteen levels: pictures, object positions, the thumbnail
// strip and every per-level difference in behaviour. One table, read by the
// level scenes and by the content tool that paints the pictures.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "common/LayoutTypes.h"

namespace hiddenten {

inline constexpr int kLevelCount = 15;
inline constexpr int kObjectsPerLevel = 10;

// Thumbnail K of the bottom strip, shared by every level but two exceptions.
inline constexpr std::array<DesignPoint, kObjectsPerLevel> kThumbStrip{{
    {50, 41}, {127, 41}, {218, 37}, {293, 39}, {370, 36},
    {661, 31}, {752, 35}, {829, 35}, {904, 40}, {980, 43},
}};

// The operation that plays a level's tap sound: level 1 calls the free
// function clickedSound3, every later level its own clickedSound4. Both log
// MUSIC and play the same sound; the names are kept as the game has them.
enum class TapSound { ClickedSound3, ClickedSound4 };

struct LevelRecord {
    int number;
    std::array<DesignPoint, kObjectsPerLevel> objects;
    const char* hostCommandAtCreation;  // nullptr: none
    int nextLevel;                      // 0: the board has no next item
    bool nextItemPressFeedback;         // level 5 skips it
    TapSound tapSound;
};

// Per row: number, the ten object positions (K = 1 to 10), host command at
// creation, next level, next item's press feedback, tap-sound operation.
// clang-format off
inline constexpr std::array<LevelRecord, kLevelCount> kLevels{{
    { 1, {{{354,376},{98,584},{436,349},{820,550},{565,512},{82,224},{674,379},{608,339},{233,377},{959,500}}}, "chartboost interstitial", 2, true, TapSound::ClickedSound3},
    { 2, {{{372,421},{538,452},{194,485},{889,680},{738,609},{471,287},{845,246},{835,386},{237,325},{634,260}}}, nullptr, 3, true, TapSound::ClickedSound4},
    { 3, {{{567,258},{63,326},{921,294},{157,322},{363,231},{810,674},{777,335},{710,285},{577,211},{406,386}}}, nullptr, 4, true, TapSound::ClickedSound4},
    { 4, {{{828,340},{962,530},{144,330},{526,517},{706,325},{115,323},{106,643},{765,221},{253,277},{61,467}}}, nullptr, 5, true, TapSound::ClickedSound4},
    { 5, {{{781,555},{921,507},{59,490},{396,452},{191,489},{198,645},{744,251},{732,661},{902,674},{581,493}}}, nullptr, 6, false, TapSound::ClickedSound4},
    { 6, {{{798,328},{83,346},{498,520},{408,510},{372,252},{412,646},{84,545},{722,275},{214,303},{592,553}}}, nullptr, 7, true, TapSound::ClickedSound4},
    { 7, {{{136,305},{562,429},{389,284},{823,681},{701,251},{267,530},{960,591},{360,529},{541,252},{844,310}}}, nullptr, 8, true, TapSound::ClickedSound4},
    { 8, {{{330,380},{310,241},{826,434},{958,383},{881,690},{641,531},{451,464},{695,428},{914,622},{225,284}}}, nullptr, 9, true, TapSound::ClickedSound4},
    { 9, {{{711,311},{314,254},{242,447},{318,313},{597,397},{393,268},{518,257},{870,415},{238,369},{50,196}}}, nullptr, 10, true, TapSound::ClickedSound4},
    {10, {{{678,476},{629,237},{44,291},{756,440},{558,428},{133,244},{266,296},{564,281},{745,298},{632,515}}}, nullptr, 11, true, TapSound::ClickedSound4},
    {11, {{{539,396},{957,475},{418,315},{628,243},{127,371},{603,411},{686,208},{678,435},{724,329},{878,574}}}, nullptr, 12, true, TapSound::ClickedSound4},
    {12, {{{424,628},{558,434},{64,342},{214,354},{617,381},{742,630},{100,400},{662,324},{889,448},{87,511}}}, nullptr, 13, true, TapSound::ClickedSound4},
    {13, {{{357,405},{712,251},{651,672},{273,238},{646,565},{900,308},{470,281},{77,301},{719,301},{156,333}}}, nullptr, 14, true, TapSound::ClickedSound4},
    {14, {{{199,662},{195,328},{776,537},{331,679},{862,645},{359,472},{870,476},{766,245},{100,627},{846,358}}}, nullptr, 15, true, TapSound::ClickedSound4},
    {15, {{{474,481},{671,459},{252,681},{695,577},{607,329},{791,234},{71,344},{692,283},{384,529},{930,674}}}, nullptr, 0, true, TapSound::ClickedSound4},
}};
// clang-format on

static_assert(kLevels.size() == kLevelCount);

constexpr bool levelsAreInOrder() {
    for (int i = 0; i < kLevelCount; ++i)
        if (kLevels[i].number != i + 1) return false;
    return true;
}
static_assert(levelsAreInOrder(), "the catalogue is indexed by level number - 1");

constexpr const LevelRecord& levelRecord(int level) { return kLevels[level - 1]; }

// The level picture is always centred here and stretched with the window.
inline constexpr DesignPoint kLevelPicturePosition{508, 420};
// The hidden things are painted into the picture, so they stretch with it: on a
// frame of any shape each sits in the room as painted, its box what is seen.
inline constexpr Scale kHiddenObjectScale = Scale::Frame;

// Thumbnail K (1 to 10) of a level, with the strip's two exceptions.
constexpr DesignPoint thumbPosition(int level, int k) {
    if (k == 7 && level == 2) return {725, 35};
    if (k == 8 && level >= 8) return {825, 39};
    return kThumbStrip[k - 1];
}

inline std::string levelPictureFile(int level) {
    return "level_" + std::to_string(level) + "_bg.png";
}

inline std::string thumbFile(int level, int k) {
    char name[64];
    std::snprintf(name, sizeof name, "level_%d_thub_object_%02d.png", level, k);
    return name;
}

// Levels 1 to 5 name their cut-outs level_N_scene_KK, the later ones
// level_N_scene_object_KK.
inline std::string hiddenObjectFile(int level, int k) {
    char name[64];
    std::snprintf(name, sizeof name,
                  level <= 5 ? "level_%d_scene_%02d.png" : "level_%d_scene_object_%02d.png", level,
                  k);
    return name;
}

inline std::string levelClassName(int level) { return "LevelScene" + std::to_string(level); }

}  // namespace hiddenten
