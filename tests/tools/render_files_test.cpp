// A render that fails or is interrupted leaves the output path as it found it
// and nothing beside it; one that succeeds puts a whole new file there.
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"
#include "tests/tools/ToolRun.h"

namespace torvix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEarlier = "an earlier render the user keeps\n";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// A tmpfs of its own, so that a test can fill a disk without filling the
// machine's.
class SmallDisk {
 public:
  SmallDisk(const std::string& at, size_t bytes) : at_(at) {
    fs::create_directory(at_);
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) refusal_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (refusal_.empty()) umount2(at_.c_str(), MNT_DETACH);
    fs::remove(at_);
  }
  // Empty when the disk is mounted.
  const std::string& refusal() const { return refusal_; }

  // Fills the disk but for `spare` bytes.
  void fill(size_t spare) const {
    const std::string filler = at_ + "/filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(4096, 'x');
      while (out.write(block.data(), block.size())) {
      }
    }
    fs::resize_file(filler, fs::file_size(filler) - spare);
  }

 private:
  std::string at_;
  std::string refusal_;
};

class RenderFilesTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, testSound(2, 33001, 44100, 7));
  }

  // Until the file being written, wherever it is, has grown past its header:
  // well into the render. False after ten seconds without one.
  bool awaitRendering() const {
    for (int wait = 0; wait < 10000; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (const auto& entry : fs::directory_iterator(dir())) {
        std::error_code gone;
        const std::uintmax_t size = fs::file_size(entry.path(), gone);
        if (entry.path().filename() != "in.wav" && !gone && size > 65536) return true;
      }
    }
    return false;
  }
};

struct DiskCase {
  const char* what;
  bool earlier;  // a file at the output path before the render
  bool filled;   // the disk full but for `spare` bytes
  size_t spare;
};

TEST_F(RenderFilesTest, AFullDiskLeavesTheOutputPathAsItWas) {
  // The output is 264 kB; 64 kB take the header and some blocks.
  const DiskCase cases[] = {
      {"full when the output is opened", false, true, 0},
      {"full when the output is opened, over an earlier file", true, true, 0},
      {"full during the render, over an earlier file", true, true, 64 * 1024},
      {"room enough, over an earlier file", true, false, 0},
  };
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SmallDisk disk(path("disk"), 1024 * 1024);
    if (!disk.refusal().empty()) {
      GTEST_SKIP() << "mounting a tmpfs was refused (" << disk.refusal()
                   << "); the full-disk cases need root and a mount namespace that allows it";
    }
    const std::string out = path("disk/out.wav");
    if (c.earlier) writeText(out, kEarlier);
    if (c.filled) disk.fill(c.spare);
    const std::set<std::string> before = entries(path("disk"));

    const ToolResult run = runTool({path("in.wav"), "-o", out});
    if (!c.filled) {
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(readSound(out).frames(), 33001u);
      EXPECT_EQ(entries(path("disk")), before);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("torvix-render: cannot write output '" + out + "': "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(entries(path("disk")), before);
    if (c.earlier) {
      EXPECT_TRUE(contents(out) == kEarlier) << "the earlier file was changed";
    }
  }
}

TEST_F(RenderFilesTest, ASignalMidRenderLeavesTheOutputPathAsItWas) {
  // Long, and in blocks of one frame: a render of many seconds, stopped
  // within its first few milliseconds.
  writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, testSound(1, size_t{1} << 20, 8000, 8));
  const std::set<std::string> files{"in.wav", "out.wav"};
  const std::vector<std::string> arguments{path("in.wav"), "-o", path("out.wav"), "--block", "1"};
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    writeText(path("out.wav"), kEarlier);
    RunningTool run(arguments);
    ASSERT_TRUE(awaitRendering()) << "no file being rendered appeared";
    run.signal(signal);
    const ToolResult result = run.wait();

    // Ended by the signal itself: a shell reports it as 128 + the signal and
    // stops a loop of commands, as after any interrupted program.
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(entries(dir()), files);
    EXPECT_TRUE(contents(path("out.wav")) == kEarlier) << "the earlier file was changed";
  }
}

TEST_F(RenderFilesTest, ASignalIgnoredFromTheStartStaysIgnored) {
  writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, testSound(1, size_t{1} << 18, 8000, 8));
  writeText(path("out.wav"), kEarlier);
  // As nohup starts a command: the child inherits the ignored hangup.
  std::signal(SIGHUP, SIG_IGN);
  RunningTool run({path("in.wav"), "-o", path("out.wav"), "--block", "1"});
  std::signal(SIGHUP, SIG_DFL);
  ASSERT_TRUE(awaitRendering()) << "no file being rendered appeared";
  run.signal(SIGHUP);
  const ToolResult result = run.wait();
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readSound(path("out.wav")).frames(), size_t{1} << 18);
  EXPECT_EQ(entries(dir()), (std::set<std::string>{"in.wav", "out.wav"}));
}

TEST_F(RenderFilesTest, ANewFileGetsThePermissionsOfAnyNewFileAndLinksStay) {
  const mode_t previous = umask(0002);
  writeText(path("kept.wav"), kEarlier);
  chmod(path("kept.wav").c_str(), 0600);
  fs::create_directory(path("sub"));
  writeText(path("sub/real.wav"), kEarlier);
  fs::create_symlink("sub/real.wav", path("link.wav"));

  for (const char* name : {"new.wav", "kept.wav", "link.wav"}) {
    SCOPED_TRACE(name);
    const ToolResult run = runTool({path("in.wav"), "-o", path(name)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readSound(path(name)).frames(), 33001u);
  }
  umask(previous);

  EXPECT_EQ(fs::status(path("new.wav")).permissions(), fs::perms(0664));
  EXPECT_EQ(fs::status(path("kept.wav")).permissions(), fs::perms(0664));
  // Written where the link points, the link itself left alone.
  EXPECT_TRUE(fs::is_symlink(path("link.wav")));
  EXPECT_EQ(fs::status(path("sub/real.wav")).permissions(), fs::perms(0664));
  EXPECT_EQ(entries(dir()), (std::set<std::string>{"in.wav", "new.wav", "kept.wav", "link.wav", "sub"}));
  EXPECT_EQ(entries(path("sub")), std::set<std::string>{"real.wav"});
}

}  // namespace
}  // namespace torvix::test
