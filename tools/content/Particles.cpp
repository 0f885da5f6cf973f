/*
 * Builds two particle effects as lists of typed key and value pairs and writes the chosen one as
 * an XML property list; it also paints the two round sprites that the effects name. Small maker
 * functions fill the pairs, burst and mark gather them in file order, and writePlist turns them
 * into text and saves it. The file name passed in selects the effect, so it must equal one of the
 * layout's two names. The lists hold only the textures' file names, so the textures must be
 * written by their own call.
 */
#include "Particles.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "levels/LevelLayout.h"

namespace content {
namespace {

// One entry of the property list. The type decides which member is read: text for Text, number for
// the other three, with Flag true when number is not zero.
struct Key {
    const char* name;
    enum { Integer, Real, Text, Flag } type;
    double number;
    const char* text = nullptr;
};

// Builds the whole document in memory before the file is opened, then writes it in one call. Names
// and strings go in as they are, so they must hold no XML markup characters such as & or <.
bool writePlist(const std::string& path, const std::vector<Key>& keys) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Holds one value element at a time; snprintf cuts off anything longer, so a text value must
    // stay well below this size.
    char line[160];
    for (const Key& k : keys) {
        switch (k.type) {
            case Key::Integer: std::snprintf(line, sizeof line, "<integer>%d</integer>", int(k.number)); break;
            case Key::Real: std::snprintf(line, sizeof line, "<real>%g</real>", k.number); break;
            case Key::Text: std::snprintf(line, sizeof line, "<string>%s</string>", k.text); break;
            case Key::Flag: std::snprintf(line, sizeof line, "%s", k.number != 0 ? "<true/>" : "<false/>"); break;
        }
        xml += std::string("\t<key>") + k.name + "</key>" + line + "\n";
    }
    xml += "</dict>\n</plist>\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(xml.data(), 1, xml.size(), f) == xml.size();
    // Closing flushes the buffered bytes, so a write error may show only here; the file is closed
    // even after a failed write.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

Key integer(const char* n, int v) { return {n, Key::Integer, double(v)}; }
Key real(const char* n, double v) { return {n, Key::Real, v}; }
Key text(const char* n, const char* v) { return {n, Key::Text, 0, v}; }
Key flag(const char* n, bool v) { return {n, Key::Flag, v ? 1.0 : 0.0}; }

// A find: forty sparks thrown out at once, falling and fading within 0.8 s.
std::vector<Key> burst() {
    // 400 sparks a second for 0.1 s gives the 40 of maxParticles, and the longest life is 0.5 +
    // 0.2 = 0.7 s, so the last spark is gone at 0.8 s. Change these numbers together.
    return {integer("maxParticles", 40),        real("duration", 0.1),
            real("particleLifespan", 0.5),      real("particleLifespanVariance", 0.2),
            real("emissionRate", 400),          real("angle", 90),
            real("angleVariance", 180),         real("speed", 170),
            real("speedVariance", 60),          real("gravityx", 0),
            real("gravityy", -260),             real("startParticleSize", 20),
            real("startParticleSizeVariance", 6), real("finishParticleSize", 4),
            real("startColorRed", 1),           real("startColorGreen", 0.95),
            real("startColorBlue", 0.55),       real("startColorAlpha", 1),
            real("finishColorRed", 1),          real("finishColorGreen", 0.5),
            real("finishColorBlue", 0.1),       real("finishColorAlpha", 0),
            real("sourcePositionVariancex", 4), real("sourcePositionVariancey", 4),
            text("textureFileName", kSparkTexture), flag("blendAdditive", true)};
}

// A hint: a slow swirl of soft light on the object for 2.4 s; the last
// particles fade out by 3.1 s and the effect is over.
std::vector<Key> mark() {
    // At 60 a second and at most 0.7 s of life about 42 particles are alive at once, so the limit
    // of 60 does not hold back the emission.
    return {integer("maxParticles", 60),         real("duration", 2.4),
            real("particleLifespan", 0.6),       real("particleLifespanVariance", 0.1),
            real("emissionRate", 60),            real("angle", 90),
            real("angleVariance", 180),          real("speed", 24),
            real("speedVariance", 10),           real("gravityx", 0),
            real("gravityy", 0),                 real("startParticleSize", 40),
            real("startParticleSizeVariance", 10), real("finishParticleSize", 14),
            real("startColorRed", 1),            real("startColorGreen", 0.85),
            real("startColorBlue", 0.35),        real("startColorAlpha", 0.35),
            real("finishColorRed", 1),           real("finishColorGreen", 1),
            real("finishColorBlue", 0.8),        real("finishColorAlpha", 0),
            real("sourcePositionVariancex", 18), real("sourcePositionVariancey", 18),
            text("textureFileName", kGlowTexture), flag("blendAdditive", true)};
}

// Paints a white disc whose alpha falls slowly from 1 to 0.85 at the share core of the radius,
// then down to 0 at the edge. With size 32 and core 0.25 the bright middle is 4 pixels in radius
// out of 16. The corners lie beyond the last stop and stay clear.
bool softDot(const std::string& path, int size, double core) {
    Surface s = newSurface(size, size);
    {
        // The inner block ends the drawing context before the surface is saved.
        Context c = newContext(s);
        const double r = size / 2.0;
        cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, core, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(c.get(), p);
        cairo_paint(c.get());
        cairo_pattern_destroy(p);
    }
    return savePng(s.get(), path);
}

}  // namespace

// The list goes into dir under the same name that selected it; an unknown name is reported and
// writes nothing.
bool writeParticles(const std::string& file, const std::string& dir) {
    namespace layout = hiddenten::levellayout;
    if (file == layout::kFindParticles) return writePlist(dir + "/" + file, burst());
    if (file == layout::kHintParticles) return writePlist(dir + "/" + file, mark());
    std::fprintf(stderr, "content: no particle effect is made for %s\n", file.c_str());
    return false;
}

bool writeParticleTextures(const std::string& dir) {
    // The glow is tried only after the spark has been written.
    return softDot(dir + "/" + kSparkTexture, 32, 0.25) && softDot(dir + "/" + kGlowTexture, 64, 0.4);
}

}  // namespace content
