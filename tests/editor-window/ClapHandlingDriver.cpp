// The handling table's CLAP host, not processing: the plug-in asks for a
// flush and the host drains the edits as gesture and value events when it
// looks; a program as params rescan, preset-load loaded and state
// mark_dirty; sizes as gui request_resize, which the host refuses or
// grants. CLAP hosts forward no keys.
#include <gtest/gtest.h>

#include <map>

#include "formats/clap/abi/ext/Params.h"
#include "host/clap/ClapEditorHost.h"
#include "host/clap/ClapInstance.h"
#include "host/clap/ClapModule.h"
#include "tests/editor-window/HandlingDriver.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

// Runs the shared table of editor cases on the built CLAP plug-in by turning its plain parameter
// ranges, output events and recorded requests into the 0..1 values and Told lists the table
// compares. The factory loads the module once into this pointer, and each driver it makes owns an
// instance and the editor host around it. Edits come out only in a flush: told() and hostSets()
// both drain them into one list, which told() hands over. Programs and sizes are read from the
// instance's request record instead, and each look at it ends by clearing it.
std::unique_ptr<host::ClapModule> loadedModule;

class ClapHandlingDriver final : public HandlingDriver {
 public:
  explicit ClapHandlingDriver(std::unique_ptr<host::ClapInstance> clap) : clap_(std::move(clap)) {
    // Ranges are keyed by parameter id, not by the index counted here. An id the plug-in did not
    // list makes ranges_.at() throw in the conversions below.
    for (uint32_t i = 0; i < clap_->paramCount(); ++i)
      if (const auto info = clap_->paramInfo(i))
        ranges_[static_cast<int>(info->id)] = {info->min_value, info->max_value};
    editor_ = std::make_unique<host::ClapEditorHost>(*clap_);
  }
  // The editor host was built on a reference to the instance, so it goes first.
  ~ClapHandlingDriver() override { editor_.reset(); }

  void tellScale(double scale) override { editor_->setScale(scale); }
  bool open(std::string& error) override { return editor_->open(error); }
  host::ParentWindow* parent() override { return editor_->parent(); }
  void idleOnce() override { editor_->idleOnce(); }
  void run(std::chrono::milliseconds duration) override { editor_->run(duration); }
  std::chrono::milliseconds interval() const override { return host::ClapEditorHost::kLoopInterval; }

  float value(int param) override {
    return normalised(param, clap_->paramValue(static_cast<clap_id>(param)).value_or(-1));
  }
  void hostSets(int param, float value) override {
    const Range range = ranges_.at(param);
    host::InputEvents in;
    // The inverse of normalised(): with a range of 1..5, 0.5 goes out as 1 + 0.5 * 4 = 3.
    in.addParamValue(0, static_cast<clap_id>(param), range.min + double(value) * (range.max - range.min));
    // The flush that delivers the value may also bring out edits that were waiting; drain() keeps
    // them for the next told().
    drain(in);
  }
  std::optional<int> program() override { return std::nullopt; }

  std::vector<Told> told() override {
    // A flush without input lets the plug-in push its waiting edits behind those kept from earlier
    // hostSets() calls. The swap leaves drained_ empty, so an edit is handed out once.
    drain(host::InputEvents{});
    std::vector<Told> out;
    out.swap(drained_);
    return out;
  }
  void forget() override {
    // Clearing the requests is not enough: edits still waiting in the plug-in would turn up in the
    // next told().
    told();
    clap_->clearRequests();
  }
  bool joinsGesturesBetweenDrains() const override { return true; }

  bool forwardsKeys() const override { return false; }
  bool forward(host::Key, bool) override { return false; }
  bool forward(char) override { return false; }

  // As a preset the host loads: the values rescanned, then the preset
  // named; then the state is no longer the saved one. No gestures.
  void expectToldOfProgram(int program, bool) override {
    // A copy, taken before told() below flushes the plug-in, so nothing that flush causes can
    // enter the comparison.
    const host::ClapRequests requests = clap_->requests();
    EXPECT_EQ(requests.told, (std::vector<std::string>{"params.rescan", "preset-load.loaded", "state.mark_dirty"}));
    // Exactly one rescan, with no flag but the values one.
    EXPECT_EQ(requests.rescans, std::vector<uint32_t>{CLAP_PARAM_RESCAN_VALUES});
    // The preset is named by its number as text: program 3 as "3".
    EXPECT_EQ(requests.presetsLoaded, std::vector<std::string>{std::to_string(program)});
    EXPECT_TRUE(requests.wrongThread.empty());
    EXPECT_TRUE(told().empty());
    clap_->clearRequests();
  }

  std::vector<std::pair<int, int>> sizesAsked() override {
    std::vector<std::pair<int, int>> asked;
    for (const auto& [width, height] : clap_->requests().resizes)
      asked.emplace_back(static_cast<int>(width), static_cast<int>(height));
    // expectToldOfProgram() ends with the same clearing, so a test that wants both the program and
    // the sizes cannot get the second from the same record.
    clap_->clearRequests();
    return asked;
  }
  bool givesRoom() const override { return clap_->settings().givesRoom; }
  std::pair<int, int> reportedSize() override {
    uint32_t width = 0, height = 0;
    const auto* gui = clap_->extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    EXPECT_TRUE(gui->get_size(clap_->plugin(), &width, &height));
    return {static_cast<int>(width), static_cast<int>(height)};
  }
  void hostSizes(int width, int height) override {
    const auto* gui = clap_->extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    // The window takes the new size before the plug-in is told of it, so the editor must already
    // be open.
    parent()->resize(width, height);
    EXPECT_TRUE(gui->set_size(clap_->plugin(), static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
  }

 private:
  struct Range {
    double min, max;
  };
  // Plain to 0..1: with a range of 1..5, 3 gives (3 - 1) / 4 = 0.5. The range must not be empty,
  // or this divides by zero.
  float normalised(int param, double value) const {
    const Range range = ranges_.at(param);
    return static_cast<float>((value - range.min) / (range.max - range.min));
  }
  // A flush as the host makes it, keeping what the plug-in pushed.
  void drain(const host::InputEvents& in) {
    host::OutputEvents out;
    clap_->flush(in, out);
    for (const host::OutputEvent& e : out.events()) {
      EXPECT_TRUE(e.wellFormed);
      const int param = static_cast<int>(e.param);
      // Pushed in the order of the events, which the table compares; events of other types are
      // dropped.
      if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) drained_.push_back({Told::Begin, param});
      if (e.type == CLAP_EVENT_PARAM_VALUE) drained_.push_back({Told::Value, param, normalised(param, e.value)});
      if (e.type == CLAP_EVENT_PARAM_GESTURE_END) drained_.push_back({Told::End, param});
    }
  }

  std::unique_ptr<host::ClapInstance> clap_;
  std::unique_ptr<host::ClapEditorHost> editor_;
  std::map<int, Range> ranges_;
  std::vector<Told> drained_;
};

}  // namespace

std::unique_ptr<HandlingDriver> makeClapHandlingDriver(std::string& error, bool givesRoom) {
  // After a failed load the pointer stays null, so the next call tries again.
  if (!loadedModule) loadedModule = host::ClapModule::load(clapPath(), error);
  if (!loadedModule) return nullptr;
  host::ClapHostSettings settings;
  settings.givesRoom = givesRoom;
  auto clap = host::ClapInstance::create(*loadedModule, settings);
  if (!clap || !clap->init()) {
    error = "the CLAP plug-in made no instance";
    return nullptr;
  }
  return std::make_unique<ClapHandlingDriver>(std::move(clap));
}

// Call it once the last driver is gone: their instances run the module's code.
void unloadClapHandlingModule() { loadedModule.reset(); }

}  // namespace torvix::test
