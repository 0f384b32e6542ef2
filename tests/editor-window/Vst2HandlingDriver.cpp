// The handling table's VST 2 host: edits as audioMasterBeginEdit,
// audioMasterAutomate and audioMasterEndEdit, keys through effEditKeyDown,
// a program as audioMasterUpdateDisplay, sizes as audioMasterSizeWindow,
// which the host refuses or grants.
#include <gtest/gtest.h>

#include "host/vst2/EditorHost.h"
#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"
#include "tests/editor-window/HandlingDriver.h"
#include "tests/vst2/PluginFixture.h"

namespace torvix::test {
namespace {

// Runs the shared table of editor cases on the built VST 2 plug-in, whose host writes the
// plug-in's callbacks into one call log. Edits, programs and sizes are all picked out of that log
// by opcode, and each look ends by clearing it whole. The first look therefore discards what the
// others would have found, and a test can ask for one kind only per action. The factory loads the
// module once into this pointer and gives each driver an instance of its own.
std::unique_ptr<host::Module> loadedModule;

class Vst2HandlingDriver final : public HandlingDriver {
 public:
  explicit Vst2HandlingDriver(std::unique_ptr<host::Plugin> plugin) : plugin_(std::move(plugin)) {
    // The plug-in is opened before the editor host is built around it.
    plugin_->open();
    editor_ = std::make_unique<host::EditorHost>(*plugin_);
  }
  // The editor host refers to the plug-in, so it goes first.
  ~Vst2HandlingDriver() override { editor_.reset(); }

  void tellScale(double) override {}
  bool open(std::string& error) override { return editor_->open(error); }
  host::ParentWindow* parent() override { return editor_->parent(); }
  void idleOnce() override { editor_->idleOnce(); }
  void run(std::chrono::milliseconds duration) override { editor_->run(duration); }
  std::chrono::milliseconds interval() const override { return host::EditorHost::kIdleInterval; }

  float value(int param) override { return plugin_->getParameter(param); }
  // VST 2 parameters are 0..1 already, so values pass through unscaled both ways.
  void hostSets(int param, float value) override { plugin_->setParameter(param, value); }
  std::optional<int> program() override { return plugin_->getProgram(); }

  std::vector<Told> told() override {
    std::vector<Told> out;
    for (const host::HostCall& c : plugin_->calls()) {
      if (c.opcode == vst2::audioMasterBeginEdit) out.push_back({Told::Begin, c.index});
      // An automate call carries the parameter in index and its new value in opt.
      if (c.opcode == vst2::audioMasterAutomate) out.push_back({Told::Value, c.index, c.opt});
      if (c.opcode == vst2::audioMasterEndEdit) out.push_back({Told::End, c.index});
    }
    plugin_->clearCalls();
    return out;
  }
  void forget() override { plugin_->clearCalls(); }

  bool forward(host::Key key, bool shift) override {
    // The virtual key travels in value and the modifiers in opt, where 1 stands for shift; index,
    // the character's place, stays 0. A result of 1 means the plug-in took the key.
    return plugin_->dispatch(vst2::effEditKeyDown, 0, virtualKeyOf(key), nullptr, shift ? 1.0f : 0.0f) == 1;
  }
  bool forward(char character) override {
    // Here the character fills index and there is no virtual key.
    return plugin_->dispatch(vst2::effEditKeyDown, character, 0, nullptr, 0.0f) == 1;
  }

  void expectToldOfProgram(int, bool) override {
    // The display update names no program, so neither argument can be checked; one such call or
    // several will do.
    bool updated = false;
    for (const host::HostCall& c : plugin_->calls()) updated = updated || c.opcode == vst2::audioMasterUpdateDisplay;
    EXPECT_TRUE(updated);
    plugin_->clearCalls();
  }

  std::vector<std::pair<int, int>> sizesAsked() override {
    std::vector<std::pair<int, int>> asked;
    // The width comes in index and the height in value.
    for (const host::HostCall& c : plugin_->calls())
      if (c.opcode == vst2::audioMasterSizeWindow) asked.emplace_back(c.index, static_cast<int>(c.value));
    plugin_->clearCalls();
    return asked;
  }
  bool givesRoom() const override { return plugin_->settings().givesRoom; }
  std::pair<int, int> reportedSize() override {
    // The rectangle gives edges, not a size: left 10 and right 360 make a width of 350.
    const vst2::ERect r = editor_->rect();
    return {r.right - r.left, r.bottom - r.top};
  }
  // Fails the test if called, so the table has to leave this case out for VST 2.
  void hostSizes(int, int) override { ADD_FAILURE() << "a VST 2 host makes no size of its own"; }

 private:
  std::unique_ptr<host::Plugin> plugin_;
  std::unique_ptr<host::EditorHost> editor_;
};

}  // namespace

std::unique_ptr<HandlingDriver> makeVst2HandlingDriver(std::string& error, bool givesRoom) {
  // Later calls reuse the loaded module; after a failed load the pointer is still null and the
  // next call tries again.
  if (!loadedModule) loadedModule = host::Module::load(pluginPath(), error);
  if (!loadedModule) return nullptr;
  host::HostSettings settings;
  settings.givesRoom = givesRoom;
  auto plugin = host::Plugin::create(*loadedModule, settings);
  if (!plugin) {
    error = "the VST 2 plug-in made no instance";
    return nullptr;
  }
  return std::make_unique<Vst2HandlingDriver>(std::move(plugin));
}

// Call it once the last driver is gone: their plug-ins run the module's code.
void unloadVst2HandlingModule() { loadedModule.reset(); }

}  // namespace torvix::test
