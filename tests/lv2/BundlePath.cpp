/*
 * Puts a symbolic link to the built bundle in a fresh temporary folder and sets LV2_PATH to that
 * folder, followed by /usr/lib/lv2.
 */
#include "tests/lv2/BundlePath.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace torvix::test {
namespace {

// Made once per test program, taken away when it ends.
struct PathFolder {
  PathFolder() {
    char pattern[] = "/tmp/torvix-lv2-path-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for LV2_PATH");
    dir = pattern;
    link = dir + "/torvix.lv2";
    if (symlink(bundleDir().c_str(), link.c_str()) != 0) throw std::runtime_error("cannot link the bundle into " + dir);
    setenv("LV2_PATH", (dir + ":/usr/lib/lv2").c_str(), 1);
  }
  ~PathFolder() {
    // The link goes first, as rmdir takes only an empty folder; the bundle it points to stays.
    unlink(link.c_str());
    rmdir(dir.c_str());
  }
  std::string dir, link;
};

}  // namespace

std::string bundleDir() { return TORVIX_LV2_BUNDLE; }

const std::string& putBundleOnLv2Path() {
  static const PathFolder folder;
  return folder.dir;
}

}  // namespace torvix::test
