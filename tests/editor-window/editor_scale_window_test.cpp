// The editor in real windows at 100 and 200 % in every format (X11 under
// Xvfb, Win32 under Wine), brought to its size the way a user or a host
// does: the size the format reports and the host's window, a press on each
// slider landing on that slider alone, drags moving the value by the same
// amount per distance on the screen (N pixels at 100 %, 2N at 200 %, where
// the screen has twice the pixels to the inch), and every knob drawn where
// its value says at the scaled place.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "formats/clap/abi/ext/Gui.h"
#include "host/clap/ClapEditorHost.h"
#include "host/clap/ClapModule.h"
#include "host/vst2/EditorHost.h"
#include "host/vst2/Module.h"
#include "host/vst3/Vst3EditorHost.h"
#include "host/vst3/Vst3Module.h"
#include "model/EditorLayout.h"
#include "tests/editor-window/EditorFixture.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

using Clock = std::chrono::steady_clock;

// What a host hears of an edit, whatever its format calls it.
struct Told {
  enum Kind { Begin, Value, End } kind;
  int index;
  float value = 0.0f;  // a Value's
  bool operator==(const Told&) const = default;
};

void PrintTo(const Told& t, std::ostream* out) {
  static const char* const kinds[] = {"begin", "value", "end"};
  *out << kinds[t.kind] << "(" << t.index;
  if (t.kind == Told::Value) *out << ", " << t.value;
  *out << ")";
}

std::vector<Told> gesture(int index, const std::vector<float>& values) {
  std::vector<Told> told{{Told::Begin, index}};
  for (const float v : values) told.push_back({Told::Value, index, v});
  told.push_back({Told::End, index});
  return told;
}

// A window system may report the pointer where it already was once more,
// which sets the same value again and changes nothing: such repeats go.
void addTold(std::vector<Told>& told, const Told& next) {
  if (next.kind == Told::Value && !told.empty() && told.back() == next) return;
  told.push_back(next);
}

// One format's host around the editor: the project's own host of that
// format, opening the editor as an embedding host does.
class FormatHost {
 public:
  virtual ~FormatHost() = default;
  // The scale of the host's screen, told before the next open (CLAP and
  // VST 3; a VST 2 host has no way to tell it).
  virtual void tellScale(double scale) = 0;
  virtual bool open(std::string& error) = 0;
  // effEditGetRect, gui get_size, IPlugView getSize.
  virtual void reportedSize(int& width, int& height) = 0;
  virtual host::ParentWindow& window() = 0;
  virtual void idleOnce() = 0;
  virtual void hostSets(int index, float value) = 0;
  virtual float value(int index) = 0;
  // What the host was told of edits since the last call, in order.
  virtual std::vector<Told> told() = 0;
  virtual std::chrono::milliseconds loopInterval() const = 0;

  void run(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    do {
      idleOnce();
      std::this_thread::sleep_for(loopInterval());
    } while (Clock::now() < end);
  }
};

class Vst2Host final : public FormatHost {
 public:
  explicit Vst2Host(const host::Module& module) : plugin_(host::Plugin::create(module)) {
    plugin_->open();
    editor_ = std::make_unique<host::EditorHost>(*plugin_);
  }
  ~Vst2Host() override { editor_.reset(); }
  void tellScale(double) override {}
  bool open(std::string& error) override { return editor_->open(error); }
  void reportedSize(int& width, int& height) override {
    const vst2::ERect r = editor_->rect();
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  host::ParentWindow& window() override { return *editor_->parent(); }
  void idleOnce() override { editor_->idleOnce(); }
  void hostSets(int index, float value) override { plugin_->setParameter(index, value); }
  float value(int index) override { return plugin_->getParameter(index); }
  std::vector<Told> told() override {
    std::vector<Told> told;
    for (const host::HostCall& c : plugin_->calls()) {
      if (c.opcode == vst2::audioMasterBeginEdit) addTold(told, {Told::Begin, c.index});
      if (c.opcode == vst2::audioMasterAutomate) addTold(told, {Told::Value, c.index, c.opt});
      if (c.opcode == vst2::audioMasterEndEdit) addTold(told, {Told::End, c.index});
    }
    plugin_->clearCalls();
    return told;
  }
  std::chrono::milliseconds loopInterval() const override { return host::EditorHost::kIdleInterval; }

 private:
  std::unique_ptr<host::Plugin> plugin_;
  std::unique_ptr<host::EditorHost> editor_;
};

class ClapHost final : public FormatHost {
 public:
  explicit ClapHost(const host::ClapModule& module) : clap_(host::ClapInstance::create(module)) {
    EXPECT_TRUE(clap_->init());
    editor_ = std::make_unique<host::ClapEditorHost>(*clap_);
  }
  ~ClapHost() override { editor_.reset(); }
  void tellScale(double scale) override { editor_->setScale(scale); }
  bool open(std::string& error) override { return editor_->open(error); }
  void reportedSize(int& width, int& height) override {
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(clap_->extension<clap_plugin_gui_t>(CLAP_EXT_GUI)->get_size(clap_->plugin(), &w, &h));
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }
  host::ParentWindow& window() override { return *editor_->parent(); }
  // A host that is not processing flushes when the plug-in asks: each step
  // of a drag reaches it before the next, rather than only the drag's last
  // value at the host's next flush.
  void idleOnce() override {
    editor_->idleOnce();
    if (clap_->requests().flush != flushesAsked_) {
      flushesAsked_ = clap_->requests().flush;
      flush(host::InputEvents{});
    }
  }
  void hostSets(int index, float value) override {
    host::InputEvents in;
    in.addParamValue(0, static_cast<clap_id>(index), value);
    flush(in);
  }
  float value(int index) override { return static_cast<float>(*clap_->paramValue(static_cast<clap_id>(index))); }
  std::vector<Told> told() override {
    flush(host::InputEvents{});
    return std::move(pending_);
  }
  std::chrono::milliseconds loopInterval() const override { return host::ClapEditorHost::kLoopInterval; }

 private:
  // The editor's edits wait for the host's next flush, whatever it flushes for.
  void flush(const host::InputEvents& in) {
    host::OutputEvents out;
    clap_->flush(in, out);
    for (const host::OutputEvent& e : out.events()) {
      const int index = static_cast<int>(e.param);
      if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) addTold(pending_, {Told::Begin, index});
      if (e.type == CLAP_EVENT_PARAM_VALUE) addTold(pending_, {Told::Value, index, static_cast<float>(e.value)});
      if (e.type == CLAP_EVENT_PARAM_GESTURE_END) addTold(pending_, {Told::End, index});
    }
  }

  std::unique_ptr<host::ClapInstance> clap_;
  std::unique_ptr<host::ClapEditorHost> editor_;
  std::vector<Told> pending_;
  int flushesAsked_ = 0;
};

class Vst3Host final : public FormatHost {
 public:
  explicit Vst3Host(const host::Vst3Module& module) {
    std::string error;
    vst3_ = host::Vst3Instance::create(module, error);
    EXPECT_TRUE(vst3_) << error;
    editor_ = std::make_unique<host::Vst3EditorHost>(*vst3_);
  }
  ~Vst3Host() override { editor_.reset(); }
  void tellScale(double scale) override { editor_->setContentScale(static_cast<float>(scale)); }
  bool open(std::string& error) override { return editor_->open(error); }
  void reportedSize(int& width, int& height) override {
    vst3::ViewRect r{};
    EXPECT_EQ(editor_->view()->getSize(&r), vst3::kResultTrue);
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  host::ParentWindow& window() override { return *editor_->parent(); }
  void idleOnce() override { editor_->idleOnce(); }
  void hostSets(int index, float value) override { vst3_->setValue(static_cast<vst3::ParamID>(index), value); }
  float value(int index) override { return static_cast<float>(vst3_->value(static_cast<vst3::ParamID>(index))); }
  std::vector<Told> told() override {
    std::vector<Told> told;
    for (const host::HandlerCall& c : vst3_->handler().calls()) {
      const int index = static_cast<int>(c.id);
      if (c.kind == host::HandlerCall::Begin) addTold(told, {Told::Begin, index});
      if (c.kind == host::HandlerCall::Perform) addTold(told, {Told::Value, index, static_cast<float>(c.value)});
      if (c.kind == host::HandlerCall::End) addTold(told, {Told::End, index});
    }
    vst3_->handler().clear();
    return told;
  }
  std::chrono::milliseconds loopInterval() const override { return host::Vst3EditorHost::kLoopInterval; }

 private:
  std::unique_ptr<host::Vst3Instance> vst3_;
  std::unique_ptr<host::Vst3EditorHost> editor_;
};

enum class Format { Vst2, Clap, Vst3 };

// How the editor comes to its size.
enum class Way {
  Nothing,      // no choice, no scale: 100 %
  UserChoice,   // the size the user picked in an earlier session, in the settings file
  SystemScale,  // GDK_SCALE, which a VST 2 editor on Linux follows
  HostScale,    // CLAP set_scale after create, VST 3 content scale before getSize
};

struct ScaleCase {
  const char* name;
  Format format;
  Way way;
  int percent;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

const std::vector<ScaleCase>& scaleCases() {
  static const std::vector<ScaleCase> cases = {
    {"Vst2At100", Format::Vst2, Way::Nothing, 100},
    {"Vst2At200ChosenInAnEarlierSession", Format::Vst2, Way::UserChoice, 200},
#if !defined(_WIN32)
    {"Vst2At200ByGdkScale", Format::Vst2, Way::SystemScale, 200},
#endif
    {"ClapAt100BySetScale", Format::Clap, Way::HostScale, 100},
    {"ClapAt200BySetScale", Format::Clap, Way::HostScale, 200},
    {"Vst3At100ByContentScale", Format::Vst3, Way::HostScale, 100},
    {"Vst3At200ByContentScale", Format::Vst3, Way::HostScale, 200},
  };
  return cases;
}

void setVariable(const char* name, const std::filesystem::path& value) {
#if defined(_WIN32)
  // The process's environment, which the plug-in reads, through the runtime.
  _wputenv_s(std::filesystem::path(name).c_str(), value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

class ScaleWindowTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    vst2Module = host::Module::load(pluginPath(), error);
    ASSERT_TRUE(vst2Module) << error;
    clapModule = host::ClapModule::load(clapPath(), error);
    ASSERT_TRUE(clapModule) << error;
    vst3Module = host::Vst3Module::load(vst3Path(), error);
    ASSERT_TRUE(vst3Module) << error;
  }
  static void TearDownTestSuite() {
    vst3Module.reset();
    clapModule.reset();
    vst2Module.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(vst2Module && clapModule && vst3Module);
    const ScaleCase& c = GetParam();
    // A configuration folder of the test's own, empty unless the case
    // remembers a choice in it.
    configFolder_ = std::filesystem::temp_directory_path() /
                    ("torvix-scale-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(configFolder_);
#if defined(_WIN32)
    setVariable("APPDATA", configFolder_);
    const std::filesystem::path settings = configFolder_ / "Torvix" / "editor.conf";
#else
    setVariable("XDG_CONFIG_HOME", configFolder_);
    const std::filesystem::path settings = configFolder_ / "torvix" / "editor.conf";
    if (c.way == Way::SystemScale) {
      setenv("GDK_SCALE", std::to_string(c.percent / 100).c_str(), 1);
    } else {
      unsetenv("GDK_SCALE");
    }
#endif
    if (c.way == Way::UserChoice) {
      std::filesystem::create_directories(settings.parent_path());
      std::ofstream(settings) << "size=" << c.percent << "\n";
    }

    switch (c.format) {
      case Format::Vst2:
        host_ = std::make_unique<Vst2Host>(*vst2Module);
        break;
      case Format::Clap:
        host_ = std::make_unique<ClapHost>(*clapModule);
        break;
      case Format::Vst3:
        host_ = std::make_unique<Vst3Host>(*vst3Module);
        break;
    }
    if (c.way == Way::HostScale) host_->tellScale(c.percent / 100.0);
    std::string error;
    ASSERT_TRUE(host_->open(error)) << error;
  }

  void TearDown() override {
    host_.reset();
#if !defined(_WIN32)
    unsetenv("GDK_SCALE");
#endif
    std::error_code ignored;
    std::filesystem::remove_all(configFolder_, ignored);
  }

  int percent() const { return GetParam().percent; }
  // A coordinate or a length of the 100 % window at the editor's size.
  int at(int coordinate) const { return layout::scaled(coordinate, percent()); }

  // The pointer's place on the window `x` pixels (of the 100 % size) into
  // slider `index`, on its middle row.
  int pointerX(int index, int x) const { return at(sliderPlace(index).x + x); }
  int pointerY(int index) const { return at(sliderPlace(index).y + 6); }

  // The knob's left edge within its slider for a value: the track of 80
  // pixels from an offset of 5 at 100 %, each scaled, rounded as the editor
  // rounds.
  int knobLeftFor(float value) const {
    return static_cast<int>(std::nearbyint(static_cast<float>(at(80) * double(value) + at(5)) - 0.4999999));
  }

  // The left edge of the one knob on slider `index` as the window shows it:
  // the run of the knob's width on the slider's middle row that differs
  // from the bar's face; -1 when there is none or something else.
  int knobLeftShown(const host::Screenshot& shot, int index) const {
    const int left = at(sliderPlace(index).x);
    const int row = pointerY(index);
    const int width = at(kSliderWidth);
    // Left of the knob's place at value 0 the bar's face shows whatever the value.
    const uint32_t face = shot.at(left + at(2), row);
    int first = -1;
    int count = 0;
    for (int x = at(2); x < width - at(1); ++x) {
      if (shot.at(left + x, row) == face) continue;
      if (first < 0) first = x;
      if (x != first + count) return -1;  // a second run
      ++count;
    }
    return count == at(kKnobWidth) ? first : -1;
  }

  // Services the editor until every slider shows `values`; false after a
  // generous time.
  bool knobsShow(const std::vector<float>& values) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      host_->idleOnce();
      const host::Screenshot shot = host_->window().capture();
      bool all = true;
      for (int i = 0; i < kNamedParams && all; ++i) all = knobLeftShown(shot, i) == knobLeftFor(values[i]);
      if (all) return true;
      std::this_thread::sleep_for(host_->loopInterval());
    }
    return false;
  }

  std::vector<float> values() {
    std::vector<float> v;
    for (int i = 0; i < kNamedParams; ++i) v.push_back(host_->value(i));
    return v;
  }

  // Each step as a user makes it, and the host's loop runs before the next.
  void press(int index, int x, bool shift = false) {
    host_->window().press(pointerX(index, x), pointerY(index), host::Button::Left, shift);
    host_->run(std::chrono::milliseconds(30));
  }
  void move(int index, int x) {
    host_->window().move(pointerX(index, x), pointerY(index));
    host_->run(std::chrono::milliseconds(30));
  }
  void release(int index, int x) {
    host_->window().release(pointerX(index, x), pointerY(index), host::Button::Left);
    host_->run(std::chrono::milliseconds(30));
  }

  static inline std::unique_ptr<host::Module> vst2Module;
  static inline std::unique_ptr<host::ClapModule> clapModule;
  static inline std::unique_ptr<host::Vst3Module> vst3Module;
  std::filesystem::path configFolder_;
  std::unique_ptr<FormatHost> host_;
};

TEST_P(ScaleWindowTest, ReportsItsSizeAndFillsTheHostsWindow) {
  int width = 0, height = 0;
  host_->reportedSize(width, height);
  EXPECT_EQ(width, at(layout::kClientWidth));
  EXPECT_EQ(height, at(layout::kClientHeight));
  ASSERT_TRUE(knobsShow(values()));
  const host::Screenshot shot = host_->window().capture();
  EXPECT_EQ(shot.width, width);
  EXPECT_EQ(shot.height, height);
  // The editor's own window covers the host's to its last pixel: at any
  // other size the host's background would show in a corner.
  for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
    EXPECT_NE(shot.at(x, y), host::ParentWindow::kBackground) << x << ", " << y;
}

// Every slider in turn: a press in its middle sets it to a half, and the
// host hears of that parameter alone.
TEST_P(ScaleWindowTest, APressOnEachSliderLandsOnThatSliderAlone) {
  std::vector<float> expected(kNamedParams, 0.875f);
  for (int i = 0; i < kNamedParams; ++i) host_->hostSets(i, expected[i]);
  ASSERT_TRUE(knobsShow(expected));
  host_->told();
  for (int i = 0; i < kNamedParams; ++i) {
    SCOPED_TRACE("slider " + std::to_string(i));
    press(i, 50);
    release(i, 50);
    EXPECT_EQ(host_->told(), gesture(i, {0.5f}));
    expected[i] = 0.5f;
    EXPECT_EQ(values(), expected);
  }
  EXPECT_TRUE(knobsShow(expected));
}

// Drags over the same distance on the screen move the value by the same
// amount at every size: pointer places in pixels of the 100 % size, and the
// values each format's host is told, which are the same at both sizes.
struct Drag {
  const char* name;
  int index;
  float start;  // set by the host before the drag
  bool fine;    // with Shift
  std::vector<int> moves;
  std::vector<float> told;
};

// 1/80 of the range per pixel on the track from 10 to 90, from the press on.
float absolute(int x) { return static_cast<float>(double(x - 10) / 80.0); }
// 1/1000 per pixel, from the value at the press.
float fine(float pressValue, int x) { return static_cast<float>(double(x - 10) / 1000.0 + double(pressValue)); }

const Drag kDrags[] = {
    {"AbsoluteDrag", 10, 0.875f, false, {50, 30, 70, 71}, {absolute(50), absolute(30), absolute(70), absolute(71)}},
    {"FineDragWithShift", 4, 0.5f, true, {60, 61, 30, 31}, {fine(0.5f, 61), fine(0.5f, 30), fine(0.5f, 31)}},
};

TEST_P(ScaleWindowTest, DragsMoveTheValueByTheSameAmountPerDistance) {
  for (const Drag& d : kDrags) {
    SCOPED_TRACE(d.name);
    host_->hostSets(d.index, d.start);
    std::vector<float> expected = values();
    ASSERT_TRUE(knobsShow(expected));
    host_->told();
    press(d.index, d.moves.front(), d.fine);
    for (size_t m = 1; m < d.moves.size(); ++m) move(d.index, d.moves[m]);
    release(d.index, d.moves.back());
    EXPECT_EQ(host_->told(), gesture(d.index, d.told));
    expected[static_cast<size_t>(d.index)] = d.told.back();
    EXPECT_EQ(values(), expected);
    EXPECT_TRUE(knobsShow(expected)) << "the knob where the value says";
  }
}

// Values the host sets, from one end of the range to the other, each drawn
// at its place at the editor's size.
TEST_P(ScaleWindowTest, EveryKnobIsDrawnWhereItsValueSays) {
  std::vector<float> expected;
  for (int i = 0; i < kNamedParams; ++i) {
    expected.push_back(static_cast<float>(i) / (kNamedParams - 1));
    host_->hostSets(i, expected.back());
  }
  EXPECT_EQ(values(), expected);
  EXPECT_TRUE(knobsShow(expected));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleWindowTest, ::testing::ValuesIn(scaleCases()),
                         [](const ::testing::TestParamInfo<ScaleCase>& param) { return param.param.name; });

}  // namespace
}  // namespace torvix::test
