// Every content file the game's code can load, read from the game's own
// tables (the scenes' layouts and the level catalogue), with where each
// image is placed. The generator makes exactly these files; the content
// test checks them.
#pragma once

#include <string>
#include <vector>

#include "common/LayoutTypes.h"
#include "common/Sound.h"
#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"
#include "scenes/LevelSelectLayout.h"
#include "scenes/MainMenuLayout.h"

namespace content {

enum class Screen { MainMenu, LevelSelect, LevelScreen, HomePopup, PausePopup, CompletionBoard };

enum class Role {
    FullWindow,    // stretched over the whole window
    Picture,       // a level picture, under the frame
    Button,        // a tap target; no two of a screen may overlap
    Thumbnail,     // a tap-free tile of the bottom strip; counts as a button for overlaps
    HiddenObject,  // what the player must find
    Decoration,    // a heading or board, never tapped
};

struct ImageUse {
    std::string file;
    hiddenten::DesignPoint at;
    hiddenten::Scale scale;
    Screen screen;
    Role role;
    int level = 0;    // 0: the same on every level's screen
    int variant = 0;  // uses sharing a non-zero variant take turns at one place
};

inline std::vector<ImageUse> imageUses() {
    using namespace hiddenten;
    using S = Screen;
    using R = Role;
    std::vector<ImageUse> u;
    auto placed = [&](const Placement& p, S s, R r, int level = 0, int variant = 0) {
        u.push_back({p.image, p.position, p.scale, s, r, level, variant});
    };

    placed(mainmenu::kBackground, S::MainMenu, R::FullWindow);
    placed(mainmenu::kTitle, S::MainMenu, R::Decoration);
    placed(mainmenu::kFacebook, S::MainMenu, R::Button);
    placed(mainmenu::kTwitter, S::MainMenu, R::Button);
    placed(mainmenu::kPlay, S::MainMenu, R::Button);
    placed(mainmenu::kMore, S::MainMenu, R::Button);
    placed(mainmenu::kSoundOn, S::MainMenu, R::Button, 0, 1);
    placed(mainmenu::kSoundOff, S::MainMenu, R::Button, 0, 1);

    placed(levelselect::kBackground, S::LevelSelect, R::FullWindow);
    placed(levelselect::kBack, S::LevelSelect, R::Button);
    placed(levelselect::kHeading, S::LevelSelect, R::Decoration);
    placed(levelselect::kBoard, S::LevelSelect, R::Decoration);
    for (int n = 1; n <= kLevelCount; ++n)
        u.push_back({levelselect::levelButtonFile(n), levelselect::levelButtonPosition(n), Scale::Frame,
                     S::LevelSelect, R::Button});

    placed(levellayout::kPlayPanel, S::LevelScreen, R::FullWindow);
    placed(levellayout::kHintButton, S::LevelScreen, R::Button);
    placed(levellayout::kHomeButton, S::LevelScreen, R::Button);
    placed(levellayout::kPauseButton, S::LevelScreen, R::Button);
    placed(levellayout::kSoundOn, S::LevelScreen, R::Button, 0, 1);
    placed(levellayout::kSoundOff, S::LevelScreen, R::Button, 0, 1);
    for (int n = 1; n <= kLevelCount; ++n) {
        u.push_back({levelPictureFile(n), kLevelPicturePosition, Scale::Frame, S::LevelScreen, R::Picture, n});
        for (int k = 1; k <= kObjectsPerLevel; ++k) {
            u.push_back({thumbFile(n, k), thumbPosition(n, k), Scale::Uniform, S::LevelScreen, R::Thumbnail, n});
            u.push_back({hiddenObjectFile(n, k), levelRecord(n).objects[std::size_t(k - 1)], Scale::Uniform,
                         S::LevelScreen, R::HiddenObject, n});
        }
    }

    for (S s : {S::HomePopup, S::PausePopup, S::CompletionBoard})
        placed(levellayout::kOverlay, s, R::FullWindow);
    placed(levellayout::kHomeBoard, S::HomePopup, R::Decoration);
    placed(levellayout::kHomePopupHome, S::HomePopup, R::Button);
    placed(levellayout::kHomePopupResume, S::HomePopup, R::Button);
    placed(levellayout::kPauseBoard, S::PausePopup, R::Decoration);
    placed(levellayout::kPausePopupResume, S::PausePopup, R::Button);
    placed(levellayout::kPausePopupHome, S::PausePopup, R::Button);
    placed(levellayout::kPausePopupRestart, S::PausePopup, R::Button);
    placed(levellayout::kCompleteBoard, S::CompletionBoard, R::Decoration);
    for (int n = 1; n <= kLevelCount; ++n) {
        const bool last = levelRecord(n).nextLevel == 0;
        u.push_back({levellayout::kRestartItem.image,
                     last ? levellayout::kRestartItemLastLevel : levellayout::kRestartItem.position,
                     levellayout::kRestartItem.scale, S::CompletionBoard, R::Button, n});
        placed(levellayout::kHomeItem, S::CompletionBoard, R::Button, n);
        if (!last) placed(levellayout::kNextItem, S::CompletionBoard, R::Button, n);
        placed(levellayout::kFacebookItem, S::CompletionBoard, R::Button, n);
        placed(levellayout::kTwitterItem, S::CompletionBoard, R::Button, n);
    }
    return u;
}

// Effects played once.
inline std::vector<std::string> effectFiles() {
    using namespace hiddenten::levellayout;
    return {hiddenten::kTapSound, kCorrectSound, kWrongSound, kFinishSound};
}

// Background music, played looping.
inline std::vector<std::string> musicFiles() {
    return {hiddenten::mainmenu::kMusic, hiddenten::levellayout::kLevelMusic};
}

inline std::vector<std::string> particleFiles() {
    using namespace hiddenten::levellayout;
    return {kFindParticles, kHintParticles};
}

}  // namespace content
