// Writes the bundle's Turtle files into the folder given: run by the build
// after the model changes.
#include <fstream>
#include <iostream>
#include <string>

#include "formats/lv2/Description.h"

namespace {

bool write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffered text, so a full disk shows in the stream state tested next.
  out.close();
  if (!out) std::cerr << "torvix-lv2-ttl: cannot write " << path << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: torvix-lv2-ttl BUNDLE_DIR\n";
    // Status 2 means wrong usage; a failed write or an exception gives 1.
    return 2;
  }
  using namespace torvix::lv2;
  const std::string dir = argv[1];
  try {
    // The chain stops at the first failure: if the manifest cannot be written, the other two texts
    // are not even built.
    const bool written = write(dir + "/manifest.ttl", manifestTtl()) &&
                         write(dir + "/" + kPluginTtlFile, pluginTtl()) &&
                         write(dir + "/" + kPresetsTtlFile, presetsTtl());
    return written ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "torvix-lv2-ttl: " << e.what() << '\n';
    return 1;
  }
}
