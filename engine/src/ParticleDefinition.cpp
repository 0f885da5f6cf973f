// Reads particle files: Apple XML property lists parsed with pugixml. Every
// key is looked up in one table, so the documented list and the code agree.
#include "engine/ParticleDefinition.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/ContentFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Texture.h"

namespace engine {
namespace {

// Far past anything an effect on a screen of points needs; beyond them the
// simulation would only turn to infinities.
constexpr float kFarthest = 1e5f;   // points, points per second
constexpr float kHardest = 1e6f;    // points per second squared
constexpr float kLongest = 1e6f;    // seconds
constexpr float kMostTurn = 1e6f;   // degrees
constexpr float kBrightest = 1e3f;  // colour channels (clamped to 0..1 when drawn)

// One row of the table below: a plist key, the float it fills and the inclusive range it accepts.
// The accessor returns a reference into the definition it is given, so one table serves every
// definition.
struct NumberKey {
    const char* name;
    float& (*field)(ParticleDefinition&);
    float lowest;
    float highest;
};

// A lambda without captures converts to the plain function pointer in NumberKey. Unlike a pointer
// to member, it can reach nested fields such as startColor.r.base.
#define FIELD(expr) [](ParticleDefinition& d) -> float& { return d.expr; }

// Count and emission settings are checked in their own code (integer, derived default).
const NumberKey kNumberKeys[] = {
    {"duration", FIELD(duration), -kLongest, kLongest},
    {"particleLifespan", FIELD(lifespan.base), 0, 3600},
    {"particleLifespanVariance", FIELD(lifespan.variance), 0, 3600},
    {"emissionRate", FIELD(emissionRate), 0, 1e6f},
    {"angle", FIELD(angle.base), -kMostTurn, kMostTurn},
    {"angleVariance", FIELD(angle.variance), 0, kMostTurn},
    {"speed", FIELD(speed.base), -kFarthest, kFarthest},
    {"speedVariance", FIELD(speed.variance), 0, kFarthest},
    {"gravityx", FIELD(gravityX), -kHardest, kHardest},
    {"gravityy", FIELD(gravityY), -kHardest, kHardest},
    {"sourcePositionVariancex", FIELD(sourceVarianceX), 0, kFarthest},
    {"sourcePositionVariancey", FIELD(sourceVarianceY), 0, kFarthest},
    {"startParticleSize", FIELD(startSize.base), 0, 4096},
    {"startParticleSizeVariance", FIELD(startSize.variance), 0, 4096},
    {"finishParticleSize", FIELD(finishSize.base), -4096, 4096},
    {"finishParticleSizeVariance", FIELD(finishSize.variance), 0, 4096},
    {"startColorRed", FIELD(startColor.r.base), -kBrightest, kBrightest},
    {"startColorGreen", FIELD(startColor.g.base), -kBrightest, kBrightest},
    {"startColorBlue", FIELD(startColor.b.base), -kBrightest, kBrightest},
    {"startColorAlpha", FIELD(startColor.a.base), -kBrightest, kBrightest},
    {"startColorVarianceRed", FIELD(startColor.r.variance), 0, kBrightest},
    {"startColorVarianceGreen", FIELD(startColor.g.variance), 0, kBrightest},
    {"startColorVarianceBlue", FIELD(startColor.b.variance), 0, kBrightest},
    {"startColorVarianceAlpha", FIELD(startColor.a.variance), 0, kBrightest},
    {"finishColorRed", FIELD(finishColor.r.base), -kBrightest, kBrightest},
    {"finishColorGreen", FIELD(finishColor.g.base), -kBrightest, kBrightest},
    {"finishColorBlue", FIELD(finishColor.b.base), -kBrightest, kBrightest},
    {"finishColorAlpha", FIELD(finishColor.a.base), -kBrightest, kBrightest},
    {"finishColorVarianceRed", FIELD(finishColor.r.variance), 0, kBrightest},
    {"finishColorVarianceGreen", FIELD(finishColor.g.variance), 0, kBrightest},
    {"finishColorVarianceBlue", FIELD(finishColor.b.variance), 0, kBrightest},
    {"finishColorVarianceAlpha", FIELD(finishColor.a.variance), 0, kBrightest},
    {"rotationStart", FIELD(rotationStart.base), -kMostTurn, kMostTurn},
    {"rotationStartVariance", FIELD(rotationStart.variance), 0, kMostTurn},
    {"rotationEnd", FIELD(rotationEnd.base), -kMostTurn, kMostTurn},
    {"rotationEndVariance", FIELD(rotationEnd.variance), 0, kMostTurn},
};

#undef FIELD

// The result is a view into the caller's text, so it lives no longer than that text; blank text
// comes back empty. The cast matters because isspace is undefined for negative char values, which
// UTF-8 bytes can be.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A number written as <real>, <integer> or a numeric <string>.
bool numberOf(const pugi::xml_node& value, double& out) {
    // The element's name decides whether its text is read at all: <real>5</real> and <string> 5
    // </string> both reach parseNumber, while <true/> or a nested <dict> is refused here.
    const std::string_view kind = value.name();
    if (kind != "real" && kind != "integer" && kind != "string") return false;
    std::string_view text = trimmed(value.child_value());
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return parseNumber(text, out);
}

// A flag written as <true/>, <false/>, <integer>1|0</integer> or <string>true|false</string>.
bool flagOf(const pugi::xml_node& value, bool& out) {
    // Writes to out only on success, so a caller may pass a field that already holds its default
    // and keep that default when the value is refused.
    const std::string_view kind = value.name();
    if (kind == "true" || kind == "false") {
        out = kind == "true";
        return true;
    }
    const std::string_view text = trimmed(value.child_value());
    if ((kind == "integer" || kind == "string") && (text == "1" || text == "true")) {
        out = true;
        return true;
    }
    if ((kind == "integer" || kind == "string") && (text == "0" || text == "false")) {
        out = false;
        return true;
    }
    return false;
}

// Gathers complaints into a single line, so one pass over a file reports every bad key together,
// as in "speed is not a number; angle is out of range".
class Problems {
public:
    void add(std::string_view key, std::string_view why) {
        if (!text_.empty()) text_ += "; ";
        text_ += std::string(key) + " " + std::string(why);
    }
    // Moves the text out, so it is meant to be called once, after the last add.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Stores one value in the definition. A refused value is noted in problems and leaves the field as
// it was, so one bad key does not cost the rest of the file. The three keys handled first need an
// integer, a string or a flag and therefore have no row in the number table. If a key occurs
// twice, the last accepted value wins.
void readValue(ParticleDefinition& def, std::string_view key, const pugi::xml_node& value,
               bool& sawRate, Problems& problems) {
    double number = 0;
    if (key == "maxParticles") {
        if (!numberOf(value, number) || number < 0 || number > ParticleDefinition::kMostParticles)
            problems.add(key, "must be a count from 0 to 10000");
        else
            def.maxParticles = int(number);
        return;
    }
    if (key == "textureFileName") {
        if (std::string_view(value.name()) != "string")
            problems.add(key, "must be a string");
        else
            def.textureFile = std::string(trimmed(value.child_value()));
        return;
    }
    if (key == "blendAdditive") {
        if (!flagOf(value, def.additive)) problems.add(key, "must be true or false");
        return;
    }
    for (const NumberKey& k : kNumberKeys) {
        if (key != k.name) continue;
        if (!numberOf(value, number)) {
            problems.add(key, "is not a number");
        } else if (number < k.lowest || number > k.highest) {
            problems.add(key, "is out of range");
        } else {
            // The range was checked on the double, before narrowing: a value such as 1e300 does
            // not fit a float and must be turned away first.
            k.field(def) = float(number);
            // Set only for an accepted rate. A missing, malformed or out-of-range rate leaves it
            // false, and the caller then derives one.
            if (key == "emissionRate") sawRate = true;
        }
        return;
    }
    // Keys of other particle editors are left out on purpose.
}

}  // namespace

// Has two kinds of outcome. Text that is not XML or has no dict gives a null definition and a
// reason; anything else gives a definition, with problems listing the keys that were refused. The
// caller has to look at both, since a usable definition may still come with complaints.
ParsedParticles parseParticleDefinition(std::string_view xml) {
    ParsedParticles out;
    pugi::xml_document doc;
    // DOCTYPE lines are normal in plists; pugixml skips them by default.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        out.problems = std::string("is not XML (") + parsed.description() + ")";
        return out;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare <dict> as the root, without the <plist> around it, is accepted as well.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        out.problems = "is not a property list (no <plist><dict>)";
        return out;
    }
    auto def = std::make_shared<ParticleDefinition>();
    Problems problems;
    bool sawRate = false;
    // A plist dict is a flat run of siblings, key, value, key, value, so the loop pairs them up
    // itself.
    for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
        // Skips comments and stray text between the elements, which are siblings in the tree too.
        if (key.type() != pugi::node_element) continue;
        if (std::string_view(key.name()) != "key") {
            problems.add(key.name(), "stands where a <key> belongs");
            continue;
        }
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        const std::string name(trimmed(key.child_value()));
        // When another <key> follows directly, only the first one is reported. The loop variable
        // has not moved past the second, so it is read normally next: in speed, angle, 90 the
        // speed has no value and the angle is still 90.
        if (!value || std::string_view(value.name()) == "key") {
            problems.add(name, "has no value");
            continue;
        }
        readValue(*def, name, value, sawRate, problems);
        // Steps onto the value so that the loop's next_sibling moves past it; otherwise the value
        // would be reported as standing where a <key> belongs.
        key = value;
    }
    // Has to wait until the loop is done, because maxParticles and the lifespan may come in any
    // order. The derived rate keeps a full system full: 100 particles living 2 seconds give 50 per
    // second. A lifespan of 0 gives rate 0 instead of a division by zero.
    if (!sawRate)
        def->emissionRate = def->lifespan.base > 0 ? float(def->maxParticles) / def->lifespan.base : 0;
    out.definition = std::move(def);
    out.problems = problems.take();
    return out;
}

std::shared_ptr<const ParticleDefinition> loadParticleDefinition(Engine& engine,
                                                                 const std::string& file) {
    // Failures are remembered too, so a broken file is reported once, not per effect.
    auto& loaded = engine.particleDefinitions();
    // The cache is keyed by the resolved path, so different names that lead to the same path share
    // one definition.
    const std::string path = engine.textures().pathOf(file);
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    // Indexing creates the entry with a null pointer before the file is read. Both failure paths
    // leave it null, and the find above then returns that null on later calls without reading or
    // logging again.
    std::shared_ptr<const ParticleDefinition>& slot = loaded[path];
    std::vector<std::uint8_t> bytes;
    if (std::string why; !readContentFile(path, ContentKind::Particles, bytes, why)) {
        log(engine, "error: particle file \"%s\" cannot be read (%s: %s)", file.c_str(),
            path.c_str(), why.c_str());
        return slot;
    }
    ParsedParticles parsed =
        parseParticleDefinition({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!parsed.problems.empty())
        log(engine, "error: particle file \"%s\" %s%s", file.c_str(),
            parsed.definition ? "has bad values: " : "", parsed.problems.c_str());
    // Null if the text could not be parsed at all; with merely bad values the definition is kept
    // and used.
    slot = std::move(parsed.definition);
    return slot;
}

}  // namespace engine
