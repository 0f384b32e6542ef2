// The UI library in Debian's jalv (its GTK host, which embeds X11 UIs), run
// with a dummy JACK server on the test display: the pictures it shows are
// the VST 2 editor's, for the start program and for every preset jalv
// loads, at 100 % and at the user's choice of 200 %; a drag or a press on a
// slider reaches the plug-in's port, and so does an arrow key jalv forwards;
// a size picked in the editor's menu resizes jalv's window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "host/vst2/EditorHost.h"
#include "model/EditorLayout.h"
#include "model/Parameters.h"
#include "model/Presets.h"
#include "model/ProductIdentity.h"
#include "tests/lv2/BundlePath.h"
#include "tests/lv2/ForeignWindows.h"
#include "tests/lv2/PortValues.h"
#include "tests/lv2/Process.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/support/MenuLines.h"
#include "tests/tools/Scratch.h"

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
    server_ = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{"jackd", "--no-realtime", "--name", name_, "-d", "dummy", "-r", "44100", "-p", "256"});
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

// The Dry slider (its place in the editor's layout), dragged from a tenth of
// its track to three quarters of it.
constexpr int kDryLeft = 130, kDryRow = 276;
constexpr int kDrag[] = {20, 45, 70};
constexpr float kDraggedValue = 0.75f;

struct Pictures {
  host::Screenshot before, after;
};

class JalvTest : public ScratchTest {
 protected:
  static void SetUpTestSuite() { putBundleOnLv2Path(); }
  void SetUp() override {
    ScratchTest::SetUp();
    // GTK keeps its settings and recent files in memory and in the scratch
    // folder, and looks for no accessibility bus.
    setenv("HOME", dir().c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // The editor's settings (the size a user chose) in a folder of the test's own.
    setenv("XDG_CONFIG_HOME", configDir().c_str(), 1);
  }
  std::string configDir() const { return path("config"); }

  // jalv's GTK host on the plug-in, with these options before its URI.
  std::unique_ptr<BackgroundProcess> startJalv(const std::vector<std::string>& options = {}) {
    std::vector<std::string> command{"jalv.gtk3"};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(lv2::kPluginUri);
    return std::make_unique<BackgroundProcess>(command);
  }

  // The editor's window inside jalv's at `percent`, once it is on the screen.
  std::optional<Window> editorWindow(int percent = 100) {
    std::optional<Window> ui;
    waitFor(
        [&] {
          return (ui = screen.findViewable(layout::scaled(layout::kClientWidth, percent),
                                           layout::scaled(layout::kClientHeight, percent)))
              .has_value();
        },
        20s);
    return ui;
  }

  // The VST 2 editor of a new instance on `program`, in the project's own
  // host, its stage count where the LV2 editor draws it; `act` runs with it
  // open, and the picture is taken after.
  template <typename Act>
  host::Screenshot vst2Editor(int program, Act act) {
    auto plugin = vst2.newInstance();
    plugin->setProgram(program);
    stagesAsTheirPortGives(*plugin);
    host::EditorHost editor(*plugin);
    std::string error;
    if (!editor.open(error)) throw std::runtime_error(error);
    editor.run(300ms);
    act(*plugin, editor);
    editor.run(300ms);
    const host::Screenshot shot = editor.parent()->capture();
    editor.close();
    return shot;
  }
  host::Screenshot vst2Editor(int program) {
    return vst2Editor(program, [](host::Plugin&, host::EditorHost&) {});
  }

  // The start program's editor before and after the drag.
  Pictures vst2Drag() {
    Pictures shots;
    shots.before = vst2Editor(kStartProgram);
    shots.after = vst2Editor(kStartProgram, [](host::Plugin& plugin, host::EditorHost& editor) {
      host::ParentWindow& window = *editor.parent();
      window.press(kDryLeft + kDrag[0], kDryRow, host::Button::Left, false);
      editor.run(50ms);
      for (const int x : kDrag) {
        window.move(kDryLeft + x, kDryRow);
        editor.run(50ms);
      }
      window.release(kDryLeft + kDrag[2], kDryRow, host::Button::Left);
      EXPECT_EQ(plugin.getParameter(ParamDry), kDraggedValue);
    });
    return shots;
  }

  // What jalv's window shows, once it shows `expected` (of its size) or 5 s
  // have passed.
  host::Screenshot shownBy(Window ui, const host::Screenshot& expected) {
    host::Screenshot shown;
    waitFor(
        [&] {
          shown = screen.capture(ui, expected.width, expected.height);
          return shown.pixels == expected.pixels;
        },
        5s);
    return shown;
  }

  Vst2Reference vst2;
  ForeignWindows screen;
};

TEST_F(JalvTest, ShowsTheVst2EditorsPicturesAndADragChangesThePort) {
  ASSERT_TRUE(screen.connected()) << "no X display";
  const Pictures reference = vst2Drag();
  ASSERT_EQ(reference.before.width, layout::kClientWidth);

  JackServer jack;
  ASSERT_TRUE(jack.ready()) << jack.log();
  const auto host = startJalv();
  BackgroundProcess& jalv = *host;
  const std::optional<Window> ui = editorWindow();
  ASSERT_TRUE(ui) << jalv.out() << jalv.err();

  const host::Screenshot before = shownBy(*ui, reference.before);
  EXPECT_EQ(before.pixels, reference.before.pixels) << differences(before, reference.before);

  screen.press(*ui, kDryLeft + kDrag[0], kDryRow);
  for (const int x : kDrag) screen.move(*ui, kDryLeft + x, kDryRow);
  screen.release(*ui, kDryLeft + kDrag[2], kDryRow);
  const host::Screenshot after = shownBy(*ui, reference.after);
  EXPECT_EQ(after.pixels, reference.after.pixels) << differences(after, reference.after);

  // jalv keeps the port's value, and its Save State (Control-S, a folder's
  // name, Alt-S for Save) writes it out as hosts save a session.
  std::optional<Window> top;
  ASSERT_TRUE(waitFor([&] { return (top = screen.findTitled(product::kName)).has_value(); }, 5s));
  screen.chord(*top, XK_Control_L, 's');
  std::optional<Window> dialog;
  ASSERT_TRUE(waitFor([&] { return (dialog = screen.findTitled("Save State")).has_value(); }, 10s)) << jalv.err();
  const std::string saved = path("saved");
  // The dialog takes keys once it has drawn itself.
  std::this_thread::sleep_for(500ms);
  screen.type(*dialog, saved);
  // The first Return may only take the name's completion.
  bool written = false;
  for (int attempt = 0; attempt < 5 && !written; ++attempt) {
    screen.enter(*dialog);
    written = waitFor([&] { return std::filesystem::exists(saved + "/state.ttl"); }, 1s);
  }
  ASSERT_TRUE(written) << jalv.err();
  // Written whole before it is read.
  ASSERT_TRUE(waitFor([&] { return !screen.findTitled("Save State"); }, 5s));
  const auto states = portValuesIn(saved + "/state.ttl");
  ASSERT_EQ(states.size(), 1u);
  std::map<std::string, std::string> values(states[0].values.begin(), states[0].values.end());
  EXPECT_EQ(std::stof(values.at("dry")), lv2::portValue(ParamDry, kDraggedValue));
  EXPECT_EQ(std::stof(values.at(lv2::kSweepSyncSymbol)), 0.0f) << "Free";
  EXPECT_EQ(values.size(), static_cast<size_t>(kUsedParams));
}

TEST_F(JalvTest, EveryPresetJalvLoadsShowsTheVst2ProgramsPicture) {
  ASSERT_TRUE(screen.connected()) << "no X display";
  JackServer jack;
  ASSERT_TRUE(jack.ready()) << jack.log();
  for (const PortValues& preset : portValuesIn(bundleDir() + "/presets.ttl")) {
    SCOPED_TRACE(preset.label);
    const int program = vst2.programNamed(preset.label);
    ASSERT_GE(program, 0);
    const host::Screenshot reference = vst2Editor(program);
    {
      const auto jalv = startJalv({"--preset", preset.subject.substr(1, preset.subject.size() - 2)});
      const std::optional<Window> ui = editorWindow();
      ASSERT_TRUE(ui) << jalv->out() << jalv->err();
      const host::Screenshot shown = shownBy(*ui, reference);
      EXPECT_EQ(shown.pixels, reference.pixels) << differences(shown, reference);
    }
    // The next jalv's window is not this one.
    ASSERT_TRUE(waitFor([&] { return !screen.findViewable(layout::kClientWidth, layout::kClientHeight); }, 5s));
  }
}

// jalv passes no ui:scaleFactor (under GDK_SCALE=2 it doubles its own
// container around the 100 % editor instead), so a user of jalv gets 200 %
// by choosing it in the editor: the choice in the settings file, which the
// VST 2 build in this process reads as well.
TEST_F(JalvTest, AtTheUsersChoiceOf200PercentShowsTheVst2EditorsPicturesAndAPressChangesThePort) {
  ASSERT_TRUE(screen.connected()) << "no X display";
  std::filesystem::create_directories(configDir() + "/torvix");
  std::ofstream(configDir() + "/torvix/editor.conf") << "size=200\n";
  // The middle of the Dry slider's track at 200 %.
  const int x = layout::scaled(kDryLeft, 200) + 100, y = layout::scaled(kDryRow - 6, 200) + 13;
  Pictures reference;
  reference.before = vst2Editor(kStartProgram);
  reference.after = vst2Editor(kStartProgram, [&](host::Plugin& plugin, host::EditorHost& editor) {
    editor.parent()->press(x, y, host::Button::Left, false);
    editor.run(50ms);
    editor.parent()->release(x, y, host::Button::Left);
    editor.run(50ms);
    EXPECT_EQ(plugin.getParameter(ParamDry), 0.5f);
  });
  ASSERT_EQ(reference.before.width, 716);
  ASSERT_EQ(reference.before.height, 780);

  JackServer jack;
  ASSERT_TRUE(jack.ready()) << jack.log();
  const auto jalv = startJalv();
  const std::optional<Window> ui = editorWindow(200);
  ASSERT_TRUE(ui) << jalv->out() << jalv->err();
  const host::Screenshot before = shownBy(*ui, reference.before);
  EXPECT_EQ(before.pixels, reference.before.pixels) << differences(before, reference.before);
  screen.press(*ui, x, y);
  screen.release(*ui, x, y);
  const host::Screenshot after = shownBy(*ui, reference.after);
  EXPECT_EQ(after.pixels, reference.after.pixels) << differences(after, reference.after);
}

// jalv forwards the keys its window gets to the embedded editor: an arrow
// key moves the slider under the pointer by a hundredth.
TEST_F(JalvTest, AnArrowKeyJalvForwardsMovesTheSliderUnderThePointer) {
  ASSERT_TRUE(screen.connected()) << "no X display";
  // The Wet slider's middle; the start program has it at its top.
  constexpr int kWetMiddle = 20 + 50, kWetRow = 276;
  const host::Screenshot reference = vst2Editor(kStartProgram, [](host::Plugin& plugin, host::EditorHost& editor) {
    plugin.setParameter(ParamWet, static_cast<float>(1.0 - 0.01));
    editor.run(50ms);
    // The readout shows the value of the slider under the pointer.
    editor.parent()->move(kWetMiddle, kWetRow);
  });

  JackServer jack;
  ASSERT_TRUE(jack.ready()) << jack.log();
  const auto jalv = startJalv();
  const std::optional<Window> ui = editorWindow();
  ASSERT_TRUE(ui) << jalv->out() << jalv->err();
  std::optional<Window> top;
  ASSERT_TRUE(waitFor([&] { return (top = screen.findTitled(product::kName)).has_value(); }, 5s));
  screen.move(*ui, kWetMiddle, kWetRow);
  screen.symbolKey(*top, XK_Left);
  const host::Screenshot shown = shownBy(*ui, reference);
  EXPECT_EQ(shown.pixels, reference.pixels) << differences(shown, reference);
}

// A size picked in the editor's menu reaches jalv through ui:resize: its
// window takes the editor at 200 %, drawn as the VST 2 editor a user who
// chose that size sees.
TEST_F(JalvTest, ASizePickedInTheEditorsMenuResizesJalvsWindow) {
  ASSERT_TRUE(screen.connected()) << "no X display";
  JackServer jack;
  ASSERT_TRUE(jack.ready()) << jack.log();
  const auto jalv = startJalv();
  const std::optional<Window> small = editorWindow();
  ASSERT_TRUE(small) << jalv->out() << jalv->err();
  // The editor's own menu at (5, 40), and its line for 200 %: a place that
  // lies on no slider at 200 %, where the readout would show its value.
  std::this_thread::sleep_for(300ms);
  screen.rightClick(*small, 5, 40);
  std::this_thread::sleep_for(300ms);
  const int line = menuLineY(40, kMenuFirstSize + layout::kSizeCount - 1);
  screen.press(*small, 45, line);
  screen.release(*small, 45, line);
  const std::optional<Window> large = editorWindow(200);
  ASSERT_TRUE(large) << jalv->err();
  EXPECT_EQ(*large, *small) << "the same window, at its new size";

  // The choice is remembered: the VST 2 editor opens at it too.
  const host::Screenshot reference = vst2Editor(kStartProgram);
  ASSERT_EQ(reference.width, 716);
  const host::Screenshot shown = shownBy(*large, reference);
  EXPECT_EQ(shown.pixels, reference.pixels) << differences(shown, reference);
}

}  // namespace
}  // namespace torvix::test
