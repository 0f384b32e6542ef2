// What the editor asks of the format that opened it beyond the parameters
// of its ParameterLink: the programs for its menu, and a window of another
// size. Each format implements it as that format's host expects: a program
// picked in the editor does what the host's own program change does, and
// the host learns of it. All calls come from the editor's thread.
// [main-thread]
#pragma once

#include <cstdint>
#include <string>

namespace torvix {

class HostLink {
 public:
  virtual ~HostLink() = default;
  // The program the plug-in is on, 0..kProgramCount - 1.
  virtual int32_t currentProgram() const = 0;
  // A program's name as the host shows it.
  virtual std::string programName(int32_t program) const = 0;
  // The user picked a program in the editor's menu.
  virtual void selectProgram(int32_t program) = 0;
  // The user picked another size: asks the host for room of this client
  // size. False when the host refuses; the editor then keeps its size.
  virtual bool requestSize(int width, int height) = 0;
};

}  // namespace torvix
