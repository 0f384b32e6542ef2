// One format's host around the editor, as the handling and the scale tables
// drive it: the host's window and loop, its values, and what the plug-in
// told it of edits, normalised to VST 2's terms (a begin, each value 0..1,
// an end, per parameter) so that one table of cases holds for every format.
// What each format tells beyond edits (a program, a size) the driver checks
// in its own terms.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/ParentWindow.h"

namespace torvix::test {

struct Told {
  enum Kind { Begin, Value, End };
  Kind kind;
  int param;
  float value = 0.0f;  // Value only
  bool operator==(const Told&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Told& told) {
  static const char* const kinds[] = {"begin", "value", "end"};
  out << kinds[told.kind] << "(" << told.param;
  if (told.kind == Told::Value) out << ", " << told.value;
  return out << ")";
}

inline std::vector<Told> gesture(int param, float value) {
  return {{Told::Begin, param}, {Told::Value, param, value}, {Told::End, param}};
}

// The virtual keys VST 2 and VST 3 hosts forward, in the numbering both
// formats share.
inline int virtualKeyOf(host::Key key) {
  switch (key) {
    case host::Key::Backspace:
      return 1;
    case host::Key::Enter:
      return 4;
    case host::Key::Escape:
      return 6;
    case host::Key::Left:
      return 11;
    case host::Key::Up:
      return 12;
    case host::Key::Right:
      return 13;
    case host::Key::Down:
      return 14;
  }
  return 0;
}

class HandlingDriver {
 public:
  virtual ~HandlingDriver() = default;

  // Before the next open: the scale of the host's screen, told the format's
  // way (CLAP set_scale after create, VST 3 content scale before getSize);
  // a VST 2 host has no way to tell it.
  virtual void tellScale(double scale) = 0;

  // The editor opened in the host's window, the way the format's host does.
  virtual bool open(std::string& error) = 0;
  virtual host::ParentWindow* parent() = 0;
  // One round of the host's loop, and rounds for a while.
  virtual void idleOnce() = 0;
  virtual void run(std::chrono::milliseconds duration) = 0;
  // The host's loop interval.
  virtual std::chrono::milliseconds interval() const = 0;

  // A value as the host reads it, normalised; a value the host sets.
  virtual float value(int param) = 0;
  virtual void hostSets(int param, float value) = 0;
  // The program the host can read, where the format has one to read.
  virtual std::optional<int> program() = 0;

  // The edits the host was told of since the last look, in order.
  virtual std::vector<Told> told() = 0;
  // Forgets everything the host was told so far.
  virtual void forget() = 0;
  // Whether two gestures of one parameter can reach the host as one: a
  // format whose host collects the edits when it drains them, not as each
  // happens.
  virtual bool joinsGesturesBetweenDrains() const { return false; }

  // Whether hosts of the format forward keys to the editor (VST 2's
  // effEditKeyDown, VST 3's onKeyDown); then a key forwarded so, and
  // whether the plug-in took it.
  virtual bool forwardsKeys() const { return true; }
  virtual bool forward(host::Key key, bool shift) = 0;
  virtual bool forward(char character) = 0;

  // What the host learned of a program picked in the editor's menu, in
  // order, the format's way; `changed` when it was another program than the
  // one in use.
  virtual void expectToldOfProgram(int program, bool changed) = 0;
  // The client sizes the host was asked for since the last look, in order.
  virtual std::vector<std::pair<int, int>> sizesAsked() = 0;
  // Whether this host gives the room it is asked for.
  virtual bool givesRoom() const = 0;
  // The client size the plug-in reports.
  virtual std::pair<int, int> reportedSize() = 0;
  // The host makes the editor this size of its own accord, as it may.
  virtual void hostSizes(int width, int height) = 0;
};

// Each format's driver, with the format's module loaded at the first one
// made and kept until unloaded. Null, with a reason in error, when the
// module cannot be had.
// The VST 2 and CLAP hosts refuse the sizes the plug-in asks for, or give
// the room; the VST 3 host always gives it.
std::unique_ptr<HandlingDriver> makeVst2HandlingDriver(std::string& error, bool givesRoom = false);
std::unique_ptr<HandlingDriver> makeClapHandlingDriver(std::string& error, bool givesRoom = false);
std::unique_ptr<HandlingDriver> makeVst3HandlingDriver(std::string& error);
void unloadVst2HandlingModule();
void unloadClapHandlingModule();
void unloadVst3HandlingModule();

}  // namespace torvix::test
