/*
 * Writes a node tree as text lines, each parent before its children and siblings in their stored
 * order, with a depth number in each line to show the nesting.
 */
#include "engine/Dump.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

void dumpInto(const Node& node, int depth, std::vector<std::string>& out) {
    const Vec2 p = node.position();
    out.push_back(format("node %d %s %s %g %g %g %g %d", depth, node.kind(), node.describe().c_str(),
                         double(p.x), double(p.y), double(node.scaleX()), double(node.scaleY()),
                         int(node.opacity())));
    for (const auto& child : node.children()) dumpInto(*child, depth + 1, out);
}

}  // namespace

std::vector<std::string> dumpTree(const Node& root) {
    std::vector<std::string> out;
    // The root gets no line; its children have depth 0.
    for (const auto& child : root.children()) dumpInto(*child, 0, out);
    return out;
}

}  // namespace engine
