// A render that fails or is interrupted leaves the output path as it found it
// and nothing beside it; one that succeeds puts a whole new file there.
#include <fcntl.h>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Every path inside the folder, relative to it; links not followed.
std::set<std::string> tree(const std::string& dir) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    paths.insert(entry.path().lexically_relative(dir).string());
  }
  return paths;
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
  // Some of these dump a core by default; none is wanted here.
  struct rlimit core {};
  getrlimit(RLIMIT_CORE, &core);
  const rlimit noCore{0, core.rlim_max};
  setrlimit(RLIMIT_CORE, &noCore);
  // Every kind that ends a process by default: an interruption, a limit
  // reached, a timer, a user's own, a reader gone, a crash, a real-time one.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGXCPU, SIGALRM, SIGVTALRM, SIGUSR1, SIGUSR2,
                           SIGPIPE, SIGSEGV, SIGABRT, SIGRTMIN + 1}) {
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
  setrlimit(RLIMIT_CORE, &core);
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

// A name of `bytes` bytes ending in ".wav": `character` repeated after as
// many 'x' as make the length come out even.
std::string nameOf(size_t bytes, const std::string& character = "x") {
  const size_t repeats = (bytes - 4) / character.size();
  std::string name(bytes - 4 - repeats * character.size(), 'x');
  for (size_t i = 0; i < repeats; ++i) name += character;
  return name + ".wav";
}

struct PlaceCase {
  const char* what;
  std::function<void(const std::string& folder)> arrange;
  std::string output;              // given with -o, in the case's folder
  std::string renderedTo;          // the file that then holds the render
  fs::perms mode;                  // renderedTo's, under the umask 0002
  std::set<std::string> tree;      // the case's folder afterwards
  std::vector<std::string> links;  // what must still be links
};

TEST_F(RenderFilesTest, TheRenderGoesWhereThePathLeadsAndKeepsTheEarlierFilesMode) {
  const std::string longest = nameOf(255);
  const std::string longestInTwoByteCharacters = nameOf(255, "\xc3\xa9");
  const std::string shortestTooLongBefore = nameOf(246);
  const PlaceCase cases[] = {
      {"a new file gets the permissions of any new file",
       [](const std::string&) {},
       "new.wav",
       "new.wav",
       fs::perms(0664),
       {"new.wav"},
       {}},
      {"a private earlier file stays private",
       [](const std::string& folder) {
         writeText(folder + "/kept.wav", kEarlier);
         chmod((folder + "/kept.wav").c_str(), 0600);
       },
       "kept.wav",
       "kept.wav",
       fs::perms(0600),
       {"kept.wav"},
       {}},
      {"a link to a file: the file replaced, with its mode, the link left",
       [](const std::string& folder) {
         fs::create_directory(folder + "/sub");
         writeText(folder + "/sub/real.wav", kEarlier);
         chmod((folder + "/sub/real.wav").c_str(), 0640);
         fs::create_symlink("sub/real.wav", folder + "/link.wav");
       },
       "link.wav",
       "sub/real.wav",
       fs::perms(0640),
       {"link.wav", "sub", "sub/real.wav"},
       {"link.wav"}},
      {"a dangling link: the file it names created",
       [](const std::string& folder) {
         fs::create_directory(folder + "/sub");
         fs::create_symlink(folder + "/sub/later.wav", folder + "/dangling.wav");
       },
       "dangling.wav",
       "sub/later.wav",
       fs::perms(0664),
       {"dangling.wav", "sub", "sub/later.wav"},
       {"dangling.wav"}},
      {"relative links, each from its own folder, dangling at the end",
       [](const std::string& folder) {
         fs::create_directory(folder + "/sub");
         fs::create_symlink("sub/hop.wav", folder + "/chain.wav");
         fs::create_symlink("end.wav", folder + "/sub/hop.wav");
       },
       "chain.wav",
       "sub/end.wav",
       fs::perms(0664),
       {"chain.wav", "sub", "sub/hop.wav", "sub/end.wav"},
       {"chain.wav", "sub/hop.wav"}},
      {"a name of 246 bytes",
       [](const std::string&) {},
       shortestTooLongBefore,
       shortestTooLongBefore,
       fs::perms(0664),
       {shortestTooLongBefore},
       {}},
      {"a name of 255 bytes, over an earlier file",
       [&longest](const std::string& folder) { writeText(folder + "/" + longest, kEarlier); },
       longest,
       longest,
       fs::perms(0664),
       {longest},
       {}},
      {"a name of 255 bytes in two-byte characters",
       [](const std::string&) {},
       longestInTwoByteCharacters,
       longestInTwoByteCharacters,
       fs::perms(0664),
       {longestInTwoByteCharacters},
       {}},
  };
  ASSERT_EQ(runTool({path("in.wav"), "-o", path("reference.wav")}).status, 0);
  const std::string reference = contents(path("reference.wav"));
  const mode_t previous = umask(0002);
  int number = 0;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = path("case" + std::to_string(number++));
    fs::create_directory(folder);
    c.arrange(folder);
    const ToolResult run = runTool({path("in.wav"), "-o", folder + "/" + c.output});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contents(folder + "/" + c.renderedTo) == reference);
    EXPECT_EQ(fs::status(folder + "/" + c.renderedTo).permissions(), c.mode);
    EXPECT_EQ(tree(folder), c.tree);
    for (const std::string& link : c.links) EXPECT_TRUE(fs::is_symlink(folder + "/" + link)) << link;
  }
  umask(previous);
}

// Reads all a named pipe gets, from before the tool opens it.
class PipeReader {
 public:
  // The pipe held open from here as well (a reader that never reads), so
  // that got() finds it even when a fault has put something else at its path.
  explicit PipeReader(const std::string& pipe)
      : held_(open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), reader_([this, pipe] {
          std::ifstream in(pipe, std::ios::binary);
          got_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }) {}
  ~PipeReader() {
    if (reader_.joinable()) got();
  }
  // What it got, once the tool is done. A reader still waiting to open the
  // pipe, since the tool never wrote to it, is let go by a writer of our own.
  std::string got() {
    const std::string same = "/proc/self/fd/" + std::to_string(held_);
    const int release = open(same.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0) close(release);
    reader_.join();
    close(held_);
    return got_;
  }

 private:
  int held_;
  std::string got_;
  std::thread reader_;
};

TEST_F(RenderFilesTest, APipeGetsTheWholeFileAndStaysAPipe) {
  ASSERT_EQ(runTool({path("in.wav"), "-o", path("reference.wav")}).status, 0);
  ASSERT_EQ(runTool({path("in.wav"), "-o", path("reference.flac")}).status, 0);
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0) << std::strerror(errno);
  fs::create_symlink("pipe", path("pipe.wav"));
  fs::create_symlink("pipe", path("pipe.flac"));
  for (const char* output : {"pipe.wav", "pipe.flac"}) {
    SCOPED_TRACE(output);
    PipeReader reader(path("pipe"));
    const ToolResult run = runTool({path("in.wav"), "-o", path(output)});
    const std::string got = reader.got();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(got == contents(path(std::string("reference") + fs::path(output).extension().string())));
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_TRUE(fs::is_symlink(path(output)));
    EXPECT_EQ(entries(dir()),
              (std::set<std::string>{"in.wav", "reference.wav", "reference.flac", "pipe", "pipe.wav", "pipe.flac"}));
  }
}

TEST_F(RenderFilesTest, ADeviceIsWrittenIntoNotReplaced) {
  // A node of its own for the null device, so that a fault replaces it and
  // not the machine's.
  if (mknod(path("null.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "mknod was refused (" << std::strerror(errno) << "); the device cases need root";
  }
  fs::create_symlink("null.wav", path("discard.wav"));
  for (const char* output : {"null.wav", "discard.wav"}) {
    SCOPED_TRACE(output);
    const ToolResult run = runTool({path("in.wav"), "-o", path(output)});
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat status {};
    ASSERT_EQ(lstat(path("null.wav").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    EXPECT_TRUE(fs::is_symlink(path("discard.wav")));
    EXPECT_EQ(entries(dir()), (std::set<std::string>{"in.wav", "null.wav", "discard.wav"}));
  }
}

TEST_F(RenderFilesTest, TheEarlierFilesOwnerAndGroupAreKeptWhereTheUserMayGiveThem) {
  // Root may give any; the case needs an owner that is not the tool's.
  writeText(path("theirs.wav"), kEarlier);
  if (chown(path("theirs.wav").c_str(), 4321, 8765) != 0) {
    GTEST_SKIP() << "chown was refused (" << std::strerror(errno) << "); the ownership case needs root";
  }
  chmod(path("theirs.wav").c_str(), 0640);
  const ToolResult run = runTool({path("in.wav"), "-o", path("theirs.wav")});
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat status {};
  ASSERT_EQ(stat(path("theirs.wav").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 8765u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(readSound(path("theirs.wav")).frames(), 33001u);
}

}  // namespace
}  // namespace torvix::test
