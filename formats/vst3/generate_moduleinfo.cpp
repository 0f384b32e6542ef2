// Writes the bundle's moduleinfo.json to the path given: run by the build
// after the model changes.
#include <fstream>
#include <iostream>

#include "formats/vst3/ModuleInfo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: torvix-vst3-moduleinfo OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << torvix::vst3::moduleInfoJson();
  out.close();
  if (!out) {
    std::cerr << "torvix-vst3-moduleinfo: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
