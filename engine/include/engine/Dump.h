// Lines describing a node tree, for the script mode's "dump".
#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;

// One line per node below root: "node <depth> <kind> <image|"text"> <x> <y> <sx> <sy> <opacity>".
std::vector<std::string> dumpTree(const Node& root);

}  // namespace engine
