// The level screen's fixed layout: the frame, buttons and labels built with
// every level, the two popups and the completion board: design-grid points and
// placements, as every scene's table has them.
#pragma once

#include <array>

#include "levels/LevelCatalogue.h"

namespace hiddenten::levellayout {

// The creation step's fixed rows; the level's own pictures come from the catalogue.
inline constexpr DesignPoint kPlayPanelCentre{512, 384};  // window centre
inline constexpr Placement kPlayPanel{"play_bg.png", kPlayPanelCentre, Scale::Frame};
inline constexpr Placement kHintButton{"hint_button.png", {513, 43}, Scale::Uniform};
inline constexpr Placement kHomeButton{"home_button.png", {973, 736}, Scale::Uniform};
inline constexpr Placement kPauseButton{"pause_button.png", {48, 739}, Scale::Uniform};
inline constexpr Placement kSoundOn{"sound_button.png", {304, 118}, Scale::Uniform};
inline constexpr Placement kSoundOff{"muteSound.png", {304, 118}, Scale::Uniform};

inline constexpr const char* kLabelFont = "Arial";
inline constexpr float kLabelSize = 35;
inline constexpr DesignPoint kScoreLabel{610, 120};
inline constexpr DesignPoint kHintCountLabel{696, 117};
inline constexpr DesignPoint kTimeLabel{417, 118};

inline constexpr const char* kLevelMusic = "BGM_Level.mp3";
inline constexpr SoundSwitch kSoundSwitch{kSoundOn, kSoundOff, kLevelMusic};

// Play: a touch must lie strictly inside this rectangle to reach the objects.
inline constexpr float kPlayLeft = 22, kPlayRight = 1000, kPlayBottom = 144, kPlayTop = 714;

inline constexpr const char* kCorrectSound = "Correct_tap.wav";
inline constexpr const char* kWrongSound = "Wrong_tap.wav";
inline constexpr const char* kFinishSound = "Level_Finish.mp3";
inline constexpr const char* kFindParticles = "Right_click.plist";
inline constexpr const char* kHintParticles = "hideen_obj_hint_partical.plist";

// Popups.
inline constexpr Placement kOverlay{"level_complete_bg.png", kPlayPanelCentre, Scale::Stretched};
inline constexpr Placement kHomeBoard{"msg.png", {514, 508}, Scale::Frame};
inline constexpr Placement kHomePopupHome{"home_button1.png", {432, 333}, Scale::Natural};
inline constexpr Placement kHomePopupResume{"home_resume.png", {581, 333}, Scale::Natural};
inline constexpr Placement kPauseBoard{"pause_msg.png", {501, 483}, Scale::Frame};
inline constexpr Placement kPausePopupResume{"pause_resume.png", {350, 345}, Scale::Natural};
inline constexpr Placement kPausePopupHome{"pause_home.png", {507, 345}, Scale::Natural};
inline constexpr Placement kPausePopupRestart{"pause_restart.png", {669, 345}, Scale::Natural};

// Completion board.
inline constexpr Placement kCompleteBoard{"complete_board.png", {512, 444}, Scale::Frame};
inline constexpr DesignPoint kFinalTimeLabel{503, 348};
inline constexpr DesignPoint kFinalScoreLabel{500, 492};
inline constexpr float kFinalLabelSize = 40;
inline constexpr Placement kRestartItem{"restart_level.png", {508, 218}, Scale::Natural};
inline constexpr DesignPoint kRestartItemLastLevel{628, 218};
inline constexpr Placement kHomeItem{"go_to_home.png", {386, 218}, Scale::Natural};
inline constexpr Placement kNextItem{"next_level.png", {628, 218}, Scale::Natural};
inline constexpr Placement kFacebookItem{"fb1.png", {314, 561}, Scale::Natural};
inline constexpr Placement kTwitterItem{"tw1.png", {705, 561}, Scale::Natural};

}  // namespace hiddenten::levellayout
