#pragma once

#include <string>

namespace gf {
class KeyValueStore;
}

namespace gf::app {

// "level index 2, coins 250": where the stored player stands, for the log's start line (it is what
// support asks first). Reads the records as the game does, so a missing one reads as its defaults.
std::string DescribeStoredProgress(KeyValueStore& store);

}  // namespace gf::app
