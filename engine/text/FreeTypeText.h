// The text service of the platforms that draw: rasterises a (text, font, size)
// with FreeType once and shares the texture. On the desktop font families are
// found through fontconfig ("Arial" resolves to Liberation Sans from
// fonts-liberation2), then through a list of known paths, then in the asset
// folder; the browser and Android have no fonts of their own to offer and take
// the one that comes with the content (kBundledFont) for every family. A name
// ending in .ttf or .otf is a file in the asset folder. No GL here: the
// headless script mode uses it for real sizes.
//
// A text is measured when a label asks for it and rasterised only when it is
// first drawn, so the headless script mode gets real sizes for little. The
// pixels of texts not drawn lately are dropped beyond a budget (a level clock
// makes a new text every second) and made again when drawn; the Texture
// objects themselves live as long as the service, so a label's pointer never
// dangles.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/Label.h"

namespace engine {

// The font file for a family, or "" when there is none; files is the content
// of the engine asking (a family may be a file there).
using FontLocator =
    std::function<std::string(const std::string& family, const TextureCache& files)>;
std::string locateFont(const std::string& family, const TextureCache& files);
// Only the content's own fonts: kBundledFont for a family, or the named file.
std::string locateBundledFont(const std::string& family, const TextureCache& files);

// The sans face that comes with the content, in the asset folder: Liberation
// Sans, metric-compatible with Arial, so text measures alike everywhere.
inline constexpr const char* kBundledFont = "fonts/LiberationSans-Regular.ttf";

class FreeTypeText : public TextService {
public:
    static constexpr std::size_t kDefaultPixelBudget = 8u << 20;
    // The widest text texture made; longer lines are cut there (with one error line).
    static constexpr int kWidest = 2048;

    explicit FreeTypeText(FontLocator locator = locateFont,
                          std::size_t pixelBudgetBytes = kDefaultPixelBudget);
    ~FreeTypeText() override;
    FreeTypeText(const FreeTypeText&) = delete;
    FreeTypeText& operator=(const FreeTypeText&) = delete;

    // Measures at once; the pixels are made when the texture is first drawn.
    Texture* render(const std::string& text, const std::string& font, float size,
                    const TextContext& context) override;
    void fillPixels(Texture& texture, const TextContext& context) override;

    // For tests and the bench: how often pixels were made, how much is kept.
    std::size_t rasterisations() const;
    std::size_t textures() const;
    std::size_t pixelBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
