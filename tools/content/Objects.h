// The library of findable things: each a small vector drawing of a real
// object (a key, a cup, a bell, ...) in a level's colours. Drawings use a
// space of about 100 x 100 units centred on the origin; the caller scales
// them to the pixel box an object may take.
#pragma once

#include <cairo.h>

#include <stdexcept>
#include <string_view>

#include "Canvas.h"

namespace content {

// The colours an object is drawn in, taken from its level's palette.
struct Ink {
    Rgb main;    // the body
    Rgb second;  // a second material (handle, label, lining)
    Rgb accent;  // small bright details
    Rgb metal;
    Rgb wood;
    double outline = 2.6;  // in drawing units
};

using DrawObject = void (*)(cairo_t*, const Ink&);

struct ObjectKind {
    std::string_view name;
    DrawObject draw;
};

// Every kind, by name; nullptr when the name is unknown.
const ObjectKind* findObject(std::string_view name);

// A name in the tool's tables that no drawing answers to: the tool stops
// with this one line rather than painting a null.
class UnknownObjectKind : public std::runtime_error {
public:
    explicit UnknownObjectKind(std::string_view name);
};
// The kind of that name; throws UnknownObjectKind when there is none.
const ObjectKind& objectNamed(std::string_view name);
// The general library, by index (what any room may hold a little of);
// things of particular rooms and skies are found by name only.
int objectKindCount();
const ObjectKind& objectKind(int index);

}  // namespace content
