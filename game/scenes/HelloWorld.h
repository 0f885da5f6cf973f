// The main menu: title, play, more, the sound switch, facebook and twitter.
// The Back key closes the application.
#pragma once

#include <memory>
#include <vector>

#include "common/DesignLayer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace hiddenten {

class HelloWorld : public DesignLayer {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<HelloWorld> create();

    std::string className() const override { return "HelloWorld"; }
    bool init() override;
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void backKeyPressed() override;

    void clickedFacebook();
    void clickedTwitter();
    void clickedSound();
    void clickedPlay();
    void clickedMore();
    void tap_Button_Sound();

    engine::Sprite* background = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* facebookButton = nullptr;
    engine::Sprite* twitterButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreButton = nullptr;
};

}  // namespace hiddenten
