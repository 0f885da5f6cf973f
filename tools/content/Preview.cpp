/*
 * Composes whole 1024 x 768 screens from the PNG files in the asset directory and writes them out
 * as full-colour PNGs. Each preview gets a fresh surface; images are painted back to front, so the
 * order of the calls is the stacking order. Design points have y running up from the bottom edge,
 * cairo has it running down, and the helpers do the flip. The pack must be on disk first: an image
 * that cannot be read is reported and leaves a gap, while the result reflects the writing of the
 * previews alone.
 */
#include "Preview.h"

#include <cstdio>
#include <string>

#include "Canvas.h"
#include "Manifest.h"
#include "PngWriter.h"

namespace content {
namespace {

// The point is the image's centre. A 100 x 50 image at (512, 700) gets its left edge at 512 - 50 =
// 462 and its top at 768 - 700 - 25 = 43.
void place(cairo_t* cr, const std::string& dir, const std::string& file, hiddenten::DesignPoint at) {
    Surface s(cairo_image_surface_create_from_png((dir + "/" + file).c_str()));
    // Cairo returns a surface in an error state, not null, when a file is missing or broken, so
    // the status has to be tested.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "content: preview cannot read %s\n", file.c_str());
        return;
    }
    const int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    cairo_set_source_surface(cr, s.get(), at.x - w / 2.0, 768 - at.y - h / 2.0);
    cairo_paint(cr);
}

void text(cairo_t* cr, const std::string& t, hiddenten::DesignPoint at, double size, Rgb c) {
    centredText(cr, t, at.x, 768 - at.y, size, c, c, 0, false);
}

// Draws every use of one screen (and level), in table order, skipping the
// second of two variants that share a place.
void screen(cairo_t* cr, const std::string& dir, Screen which, int level) {
    // Remembers the last variant number drawn. Numbers 1, 1, 2, 2 draw the first and third use,
    // but 1, 2, 1 would draw all three, so uses of one variant must not be split by another's.
    int shownVariant = 0;
    for (const ImageUse& u : imageUses()) {
        if (u.screen != which || (u.level != 0 && u.level != level)) continue;
        if (u.variant != 0) {
            if (shownVariant == u.variant) continue;
            shownVariant = u.variant;
        }
        place(cr, dir, u.file, u.at);
    }
}

// Reports are kept for pictures written in the pack mode, so previews stay out of the run's
// summary.
bool save(const Surface& s, const std::string& dir, const std::string& name) {
    return writePng(s.get(), dir + "/" + name, PngMode::FullColour);
}

}  // namespace

bool writePreviews(const std::string& assetDir, const std::string& outDir) {
    namespace layout = hiddenten::levellayout;
    // Results are joined with &=, which still runs the right-hand side, so one failed preview does
    // not stop the later ones.
    bool ok = true;
    {
        Surface s = newSurface(1024, 768);
        Context c = newContext(s);
        screen(c.get(), assetDir, Screen::MainMenu, 0);
        ok &= save(s, outDir, "preview_menu.png");
    }
    {
        Surface s = newSurface(1024, 768);
        Context c = newContext(s);
        screen(c.get(), assetDir, Screen::LevelSelect, 0);
        ok &= save(s, outDir, "preview_levels.png");
    }
    for (int level : {1, 2, 7, 9, 12, 15}) {
        Surface s = newSurface(1024, 768);
        Context c = newContext(s);
        // The picture goes under the frame; everything else follows in table order.
        place(c.get(), assetDir, hiddenten::levelPictureFile(level), hiddenten::kLevelPicturePosition);
        // Two passes put the frame beneath the other parts wherever it stands in the table. The
        // second pass leaves out pictures, since one painted now would land on top of the frame.
        for (const ImageUse& u : imageUses())
            if (u.screen == Screen::LevelScreen && u.role == Role::FullWindow) place(c.get(), assetDir, u.file, u.at);
        for (const ImageUse& u : imageUses())
            if (u.screen == Screen::LevelScreen && u.role != Role::FullWindow && u.role != Role::Picture &&
                (u.level == 0 || u.level == level) && u.file != layout::kSoundOff.image)
                place(c.get(), assetDir, u.file, u.at);
        // Sample values, painted last so that no image covers them.
        text(c.get(), "0", layout::kScoreLabel, layout::kLabelSize, {1, 1, 1});
        text(c.get(), "*", layout::kHintCountLabel, layout::kLabelSize, {1, 1, 1});
        text(c.get(), "00:00", layout::kTimeLabel, layout::kLabelSize, {1, 1, 1});
        ok &= save(s, outDir, "preview_level_" + std::to_string(level) + ".png");
    }
    for (auto [which, name] : {std::pair{Screen::CompletionBoard, "preview_board.png"},
                               std::pair{Screen::PausePopup, "preview_pause.png"},
                               std::pair{Screen::HomePopup, "preview_home.png"}}) {
        Surface s = newSurface(1024, 768);
        Context c = newContext(s);
        // The popups are shown over level 3's picture and the play panel, and the same level
        // number picks their level-bound images below.
        place(c.get(), assetDir, hiddenten::levelPictureFile(3), hiddenten::kLevelPicturePosition);
        place(c.get(), assetDir, layout::kPlayPanel.image, layout::kPlayPanel.position);
        screen(c.get(), assetDir, which, 3);
        if (which == Screen::CompletionBoard) {
            text(c.get(), "01:23", layout::kFinalTimeLabel, layout::kFinalLabelSize, {1, 1, 1});
            text(c.get(), "85", layout::kFinalScoreLabel, layout::kFinalLabelSize, {1, 1, 1});
        }
        ok &= save(s, outDir, name);
    }
    return ok;
}

}  // namespace content
