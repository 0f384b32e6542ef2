// Port values stated in a Turtle file (a bundle's presets, a host's saved
// state), read back through Debian's own Turtle reader, sordi.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace torvix::test {

struct PortValues {
  std::string subject;                                      // the preset's or the state's URI
  std::string label;                                        // its rdfs:label; empty without one
  std::vector<std::pair<std::string, std::string>> values;  // port symbol, value as written
};

// Every subject with lv2:port values in the file, in the order sordi gives.
std::vector<PortValues> portValuesIn(const std::string& turtleFile);

}  // namespace torvix::test
