// One plug-in instance, driven through its AEffect the way a careless or
// hostile host might: every call decoded from the fuzzer's bytes, every
// answer, buffer and output checked. A broken promise aborts, so the fuzzer
// keeps the input that shows it.
#pragma once

#include <cstdint>

#include "formats/vst2/AEffect.h"
#include "fuzz/FuzzInput.h"

namespace torvix::fuzz {

class HostSession {
 public:
  HostSession();
  // Ends the instance with effClose, unless close() already did.
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Decodes and makes one host call, then checks what must always hold.
  void step(FuzzInput& in);
  // effClose, with the editor open or closed as the calls left it.
  void close();

 private:
  void dispatchAny(FuzzInput& in);
  void dispatchOpcode(FuzzInput& in, vst2::int32 opcode);
  void parameters(FuzzInput& in);
  void audio(FuzzInput& in);
  void events(FuzzInput& in);
  void rename(FuzzInput& in);
  void typeValue(FuzzInput& in, vst2::int32 index);
  void selectProgram(FuzzInput& in);
  void editor(FuzzInput& in);
  void checkInvariants();

  vst2::intptr dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr, float opt);
  vst2::int32 currentProgram();

  vst2::AEffect* effect_ = nullptr;
  // The record as construction left it; no host call may change it.
  vst2::AEffect snapshot_{};
  // Audio budget of one input, so that every input runs in milliseconds.
  int64_t framesLeft_ = 1 << 13;
  // True while every sample given so far was finite and at most full scale,
  // or non-finite (which counts as silence).
  bool tame_ = true;
};

}  // namespace torvix::fuzz
