/*
 * Passes the name of a needed content part to the program's one listener; with none set, nothing
 * happens.
 */
#include "engine/ContentParts.h"

#include <utility>

namespace engine {
namespace {

std::function<void(std::string_view)>& listener() {
    static std::function<void(std::string_view)> one;
    return one;
}

}  // namespace

void needContentPart(std::string_view part) {
    if (listener()) listener()(part);
}

void setContentPartListener(std::function<void(std::string_view part)> l) {
    listener() = std::move(l);
}

}  // namespace engine
