// The level screen's fixed layout: the frame, buttons and labels built with
// every level, the two popups and the completion board. Design-grid points.
#pragma once

#include <array>

#include "levels/LevelCatalogue.h"

namespace hiddenten::levellayout {

struct Image {
    const char* file;
    DesignPoint position;
};

// The creation step's fixed rows; the level's own pictures come from the catalogue.
inline constexpr DesignPoint kPlayPanelCentre{512, 384};  // window centre
inline constexpr const char* kPlayPanel = "play_bg.png";
inline constexpr Image kHintButton{"hint_button.png", {513, 43}};
inline constexpr Image kHomeButton{"home_button.png", {973, 736}};
inline constexpr Image kPauseButton{"pause_button.png", {48, 739}};
inline constexpr Image kSoundOn{"sound_button.png", {304, 118}};
inline constexpr Image kSoundOff{"muteSound.png", {304, 118}};

inline constexpr const char* kLabelFont = "Arial";
inline constexpr float kLabelSize = 35;
inline constexpr DesignPoint kScoreLabel{610, 120};
inline constexpr DesignPoint kHintCountLabel{696, 117};
inline constexpr DesignPoint kTimeLabel{417, 118};

inline constexpr const char* kLevelMusic = "BGM_Level.mp3";

// Play: a touch must lie strictly inside this rectangle to reach the objects.
inline constexpr float kPlayLeft = 22, kPlayRight = 1000, kPlayBottom = 144, kPlayTop = 714;

inline constexpr const char* kCorrectSound = "Correct_tap.wav";
inline constexpr const char* kWrongSound = "Wrong_tap.wav";
inline constexpr const char* kFinishSound = "Level_Finish.mp3";
inline constexpr const char* kFindParticles = "Right_click.plist";
inline constexpr const char* kHintParticles = "hideen_obj_hint_partical.plist";

// Popups.
inline constexpr const char* kOverlay = "level_complete_bg.png";
inline constexpr Image kHomeBoard{"msg.png", {514, 508}};
inline constexpr Image kHomePopupHome{"home_button1.png", {432, 333}};
inline constexpr Image kHomePopupResume{"home_resume.png", {581, 333}};
inline constexpr Image kPauseBoard{"pause_msg.png", {501, 483}};
inline constexpr Image kPausePopupResume{"pause_resume.png", {350, 345}};
inline constexpr Image kPausePopupHome{"pause_home.png", {507, 345}};
inline constexpr Image kPausePopupRestart{"pause_restart.png", {669, 345}};

// Completion board.
inline constexpr Image kCompleteBoard{"complete_board.png", {512, 444}};
inline constexpr DesignPoint kFinalTimeLabel{503, 348};
inline constexpr DesignPoint kFinalScoreLabel{500, 492};
inline constexpr float kFinalLabelSize = 40;
inline constexpr Image kRestartItem{"restart_level.png", {508, 218}};
inline constexpr DesignPoint kRestartItemLastLevel{628, 218};
inline constexpr Image kHomeItem{"go_to_home.png", {386, 218}};
inline constexpr Image kNextItem{"next_level.png", {628, 218}};
inline constexpr Image kFacebookItem{"fb1.png", {314, 561}};
inline constexpr Image kTwitterItem{"tw1.png", {705, 561}};

}  // namespace hiddenten::levellayout
