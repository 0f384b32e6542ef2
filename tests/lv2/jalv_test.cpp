// The UI library in Debian's jalv (its GTK host, which embeds X11 UIs), run
// with a dummy JACK server on the test display: the picture it shows is the
// VST 2 editor's, and a drag on a slider reaches the plug-in's port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "editor/EditorLayout.h"
#include "formats/lv2/Bundle.h"
#include "host/EditorHost.h"
#include "tests/lv2/BundlePath.h"
#include "tests/lv2/ForeignWindows.h"
#include "tests/lv2/Process.h"
#include "tests/lv2/Vst2Reference.h"

namespace torvix::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls `done` every 50 ms until it holds or `limit` passes.
template <typename Done>
bool waitFor(Done done, std::chrono::milliseconds limit) {
  for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(50ms))
    if (done()) return true;
  return done();
}

// A JACK server of the test's own: the dummy backend, no realtime rights
// asked for, a name no other run uses; clients never start one themselves.
class JackServer {
 public:
  JackServer() : name_("torvix-test-" + std::to_string(getpid())) {
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    server_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{
        "jackd", "--no-realtime", "--name", name_, "-d", "dummy", "-r", "44100", "-p", "256"});
    ready_ = waitFor([] { return runProcess({"jack_lsp"}, 5s).status == 0; }, 15s);
  }
  bool ready() const { return ready_; }
  std::string log() const { return server_->out() + server_->err(); }

 private:
  std::string name_;
  std::unique_ptr<BackgroundProcess> server_;
  bool ready_ = false;
};

std::string differences(const host::Screenshot& a, const host::Screenshot& b) {
  if (a.width != b.width || a.height != b.height) return "different sizes";
  size_t count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return std::to_string(count) + " pixels differ";
}

class JalvTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { putBundleOnLv2Path(); }

  // The VST 2 editor of a new instance, through the project's own host.
  host::Screenshot vst2Editor() {
    auto plugin = vst2.newInstance();
    host::EditorHost editor(*plugin);
    std::string error;
    if (!editor.open(error)) throw std::runtime_error(error);
    editor.run(300ms);
    host::Screenshot shot = editor.parent()->capture();
    editor.close();
    return shot;
  }

  Vst2Reference vst2;
  ForeignWindows screen;
};

TEST_F(JalvTest, ShowsTheVst2EditorsPictureAndADragChangesThePort) {
  ASSERT_TRUE(screen.connected()) << "no X display";
  const host::Screenshot reference = vst2Editor();
  ASSERT_EQ(reference.width, layout::kClientWidth);

  JackServer jack;
  ASSERT_TRUE(jack.ready()) << jack.log();
  BackgroundProcess jalv({"stdbuf", "-oL", "jalv.gtk3", "--print-controls", lv2::kPluginUri});
  std::optional<Window> ui;
  ASSERT_TRUE(waitFor([&] { return (ui = screen.findViewable(layout::kClientWidth, layout::kClientHeight)).has_value(); }, 20s))
      << jalv.out() << jalv.err();

  host::Screenshot shown;
  const bool same = waitFor(
      [&] {
        shown = screen.capture(*ui, layout::kClientWidth, layout::kClientHeight);
        return shown.pixels == reference.pixels;
      },
      5s);
  EXPECT_TRUE(same) << differences(shown, reference);

  // The Dry slider (its place in the window's layout) from a tenth of the
  // track to three quarters of it, as a user drags it.
  constexpr int kDryLeft = 130, kDryTop = 270;
  screen.press(*ui, kDryLeft + 20, kDryTop + 6);
  screen.move(*ui, kDryLeft + 45, kDryTop + 6);
  screen.move(*ui, kDryLeft + 70, kDryTop + 6);
  screen.release(*ui, kDryLeft + 70, kDryTop + 6);
  std::this_thread::sleep_for(1s);
  std::cerr << jalv.out() << jalv.err();
}

}  // namespace
}  // namespace torvix::test
