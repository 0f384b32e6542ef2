// The handling table's VST 3 host: edits as beginEdit, performEdit and
// endEdit on its component handler, keys through the view's onKeyDown, a
// program through the program-change parameter and then the values
// restarted, sizes through its frame's resizeView, which gives the room.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "host/vst3/Vst3EditorHost.h"
#include "host/vst3/Vst3Instance.h"
#include "host/vst3/Vst3Module.h"
#include "tests/editor-window/HandlingDriver.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::host {

// Runs the shared table of editor cases on the built VST 3 plug-in, taking edits and programs from
// the component handler's call log and sizes from the view's frame. The factory loads the module
// once, and each driver owns an instance and its editor host. told() and the program check both
// clear the whole log, so whichever looks first takes the other's calls. PrintTo lies in the
// namespace of the calls it prints, where GoogleTest finds it for its failure messages; its names
// are indexed by kind and must keep the enum's order.
void PrintTo(const HandlerCall& call, std::ostream* out) {
  static const char* const kinds[] = {"begin",      "perform",    "end",         "restart",          "dirty",
                                      "openEditor", "startGroup", "finishGroup", "programListChange"};
  *out << kinds[call.kind] << "(" << call.id << ", " << call.value << ")";
}

}  // namespace torvix::host

namespace torvix::test {
namespace {

std::unique_ptr<host::Vst3Module> loadedModule;

// The shift bit in the modifiers passed to onKeyDown.
constexpr vst3::int16 kShiftModifier = 1 << 0;

class Vst3HandlingDriver final : public HandlingDriver {
 public:
  // The parameter is looked up through vst3_, which must therefore stay declared before
  // programParameter_. Without a program-change parameter an empty description is kept, which
  // open() then turns down.
  explicit Vst3HandlingDriver(std::unique_ptr<host::Vst3Instance> vst3)
      : vst3_(std::move(vst3)),
        programParameter_(vst3_->parameterWithFlags(vst3::kParamIsProgramChange).value_or(vst3::ParameterInfo{})) {
    editor_ = std::make_unique<host::Vst3EditorHost>(*vst3_);
  }
  ~Vst3HandlingDriver() override { editor_.reset(); }

  void tellScale(double scale) override { editor_->setContentScale(static_cast<float>(scale)); }
  bool open(std::string& error) override {
    // program() and expectToldOfProgram() scale by stepCount, the latter dividing by it, so the
    // editor does not open without a positive one.
    if (programParameter_.stepCount <= 0) {
      error = "no program-change parameter";
      return false;
    }
    return editor_->open(error);
  }
  host::ParentWindow* parent() override { return editor_->parent(); }
  void idleOnce() override { editor_->idleOnce(); }
  void run(std::chrono::milliseconds duration) override { editor_->run(duration); }
  std::chrono::milliseconds interval() const override { return host::Vst3EditorHost::kLoopInterval; }

  float value(int param) override { return static_cast<float>(vst3_->value(static_cast<vst3::ParamID>(param))); }
  // The controller's values are 0..1 already, so no range is needed.
  void hostSets(int param, float value) override { vst3_->setValue(static_cast<vst3::ParamID>(param), value); }
  std::optional<int> program() override {
    // Normalised back to a number: with a stepCount of 15, program 3 is stored as 0.2 and 0.2 * 15
    // gives 3. Rounding keeps a product just under 3 from becoming 2.
    return static_cast<int>(std::lround(vst3_->value(programParameter_.id) * programParameter_.stepCount));
  }

  std::vector<Told> told() override {
    std::vector<Told> out;
    // Restarts and other kinds are left out of the list, yet the clearing below drops them too.
    for (const host::HandlerCall& c : vst3_->handler().calls()) {
      const int param = static_cast<int>(c.id);
      if (c.kind == host::HandlerCall::Begin) out.push_back({Told::Begin, param});
      if (c.kind == host::HandlerCall::Perform) out.push_back({Told::Value, param, static_cast<float>(c.value)});
      if (c.kind == host::HandlerCall::End) out.push_back({Told::End, param});
    }
    // Every look at the edits also fails the test if the handler noted a call on the wrong thread.
    EXPECT_TRUE(vst3_->handler().wrongThread().empty());
    vst3_->handler().clear();
    return out;
  }
  void forget() override {
    vst3_->handler().clear();
    // There may be no frame, as before the editor is opened; sizesAsked() has no such check and
    // needs the open editor.
    if (editor_->frame()) editor_->frame()->forgetSizesAsked();
  }

  bool forward(host::Key key, bool shift) override {
    // The key goes in the second argument with no character; the overload below does the reverse.
    return editor_->view()->onKeyDown(0, static_cast<vst3::int16>(virtualKeyOf(key)), shift ? kShiftModifier : 0) ==
           vst3::kResultTrue;
  }
  bool forward(char character) override {
    return editor_->view()->onKeyDown(static_cast<vst3::char16>(character), 0, 0) == vst3::kResultTrue;
  }

  // One edit of the program-change parameter, then, for another program,
  // its values to reread: at the run loop's timer, or at the host's next
  // call where the host's message loop runs the editor.
  void expectToldOfProgram(int program, bool changed) override {
    // Called for its side effect alone; the value is not used.
    value(0);
    // The whole log is compared, so an extra call of any kind, or another order, fails. Program 3
    // with a stepCount of 15 is expected as 3 / 15 = 0.2, the inverse of program().
    std::vector<host::HandlerCall> expected = {
        {host::HandlerCall::Begin, programParameter_.id},
        {host::HandlerCall::Perform, programParameter_.id, double(program) / programParameter_.stepCount},
        {host::HandlerCall::End, programParameter_.id}};
    // A restart carries its flags where the other calls carry the parameter id.
    if (changed) expected.push_back({host::HandlerCall::Restart, vst3::kParamValuesChanged});
    EXPECT_EQ(vst3_->handler().calls(), expected);
    vst3_->handler().clear();
  }

  std::vector<std::pair<int, int>> sizesAsked() override {
    std::vector<std::pair<int, int>> asked = editor_->frame()->sizesAsked();
    // The sizes are kept apart from the handler's log, so told() does not lose them and this does
    // not lose edits.
    editor_->frame()->forgetSizesAsked();
    return asked;
  }
  bool givesRoom() const override { return true; }
  std::pair<int, int> reportedSize() override {
    vst3::ViewRect size{};
    EXPECT_EQ(editor_->view()->getSize(&size), vst3::kResultTrue);
    return {size.right - size.left, size.bottom - size.top};
  }
  void hostSizes(int width, int height) override {
    // The window is resized first, then the view is told the size it now has.
    parent()->resize(width, height);
    vst3::ViewRect size{0, 0, width, height};
    EXPECT_EQ(editor_->view()->onSize(&size), vst3::kResultTrue);
  }

 private:
  std::unique_ptr<host::Vst3Instance> vst3_;
  vst3::ParameterInfo programParameter_;
  std::unique_ptr<host::Vst3EditorHost> editor_;
};

}  // namespace

std::unique_ptr<HandlingDriver> makeVst3HandlingDriver(std::string& error) {
  if (!loadedModule) loadedModule = host::Vst3Module::load(vst3Path(), error);
  if (!loadedModule) return nullptr;
  // create() is handed error for its reason, so none is written here.
  auto vst3 = host::Vst3Instance::create(*loadedModule, error);
  if (!vst3) return nullptr;
  return std::make_unique<Vst3HandlingDriver>(std::move(vst3));
}

// Call it once the last driver is gone: their instances run the module's code.
void unloadVst3HandlingModule() { loadedModule.reset(); }

}  // namespace torvix::test
