// The floating-point states hosts leave their threads in, and what a test
// needs to run calls under them: the two control registers, a table of
// states, a signalling NaN, a report of the call that trapped, calls made
// in a host's state that must hand its registers back as they were, and a
// session of such calls checked against the default state's.
#pragma once

#include <xmmintrin.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>

#include <csignal>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace torvix::test {

struct Registers {
  unsigned int mxcsr;
  uint16_t x87;

  static Registers current() {
    Registers r{_mm_getcsr(), 0};
    __asm__ volatile("fnstcw %0" : "=m"(r.x87));
    return r;
  }
  // The x87 exception flags are cleared first: a host that unmasks an
  // exception has none of its flags pending, or its own next x87
  // instruction would trap.
  void load() const {
    _mm_setcsr(mxcsr);
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(x87) : "memory");
  }
  bool operator==(const Registers&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Registers& r) {
  char text[48];
  std::snprintf(text, sizeof text, "MXCSR %04X, x87 %04X", r.mxcsr, static_cast<unsigned>(r.x87));
  return out << text;
}

// What this test program starts with, its sticky flags cleared.
inline const Registers kDefault = [] {
  Registers r = Registers::current();
  r.mxcsr &= ~0x3Fu;
  return r;
}();

struct HostState {
  const char* name;
  Registers registers;
};

inline void PrintTo(const HostState& state, std::ostream* out) { *out << state.name << " (" << state.registers << ")"; }

constexpr unsigned int kMasks = 0x1F80;
constexpr unsigned int kDenormalsAreZero = 0x0040;
constexpr unsigned int kFlushToZero = 0x8000;
constexpr unsigned int kMxcsrDown = 0x2000;
constexpr unsigned int kMxcsrUp = 0x4000;
constexpr uint16_t kX87Masks = 0x003F;
constexpr uint16_t kX87Precision64 = 0x0300;
constexpr uint16_t kX87Precision53 = 0x0200;
constexpr uint16_t kX87Down = 0x0400;
constexpr uint16_t kX87Up = 0x0800;

inline const HostState kHostStates[] = {
    {"Default", kDefault},
    // What some toolchains' runtimes start with: invalid operation, divide
    // by zero and overflow unmasked on both units.
    {"ExceptionsUnmasked", {0x1900, 0x1332}},
    {"FlushToZeroAndDenormalsAreZero", {kMasks | kFlushToZero | kDenormalsAreZero, kDefault.x87}},
    {"RoundDown", {kMasks | kMxcsrDown, kX87Masks | kX87Precision64 | kX87Down}},
    {"RoundUp", {kMasks | kMxcsrUp, kX87Masks | kX87Precision64 | kX87Up}},
    {"RoundTowardZero", {kMasks | kMxcsrDown | kMxcsrUp, kX87Masks | kX87Precision64 | kX87Down | kX87Up}},
    // Direct3D 9's default unless a host asks otherwise.
    {"X87Precision24", {kMasks, kX87Masks}},
    {"X87Precision53", {kMasks, kX87Masks | kX87Precision53}},
    // The x87 precision exception unmasked, or every x87 exception: a flag
    // the plug-in's own x87 arithmetic left set traps at the host's next
    // x87 instruction.
    {"X87PrecisionUnmasked", {kMasks, 0x035F}},
    {"X87AllUnmasked", {kMasks, 0x0340}},
#if defined(__i386__)
    // The denormal exception unmasked: on win32 floats reach the runtime's
    // x87 code, where a subnormal operand sets its flag.
    {"X87DenormalUnmasked", {kMasks, 0x037D}},
#endif
};

// The x87 exception flags pending that `control` leaves unmasked: each makes
// the next x87 instruction trap. Reads the status word without waiting.
inline uint16_t x87FlagsThatTrap(uint16_t control) {
  uint16_t status;
  __asm__ volatile("fnstsw %0" : "=m"(status));
  return static_cast<uint16_t>(status & ~control & kX87Masks);
}

inline float signallingNaN() {
  const uint32_t bits = 0x7FA00000u;
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// A trap kills the host; the test names the call that trapped and fails at
// once, rather than leaving the process to a crash handler.
inline const char* callInProgress = "no call";

#if defined(_WIN32)
inline LONG WINAPI reportTrap(EXCEPTION_POINTERS* exception) {
  std::fprintf(stderr, "exception 0x%08lx in %s\n",
               static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode), callInProgress);
  std::fflush(stderr);
  std::_Exit(1);
}
inline const bool trapsReported = (SetUnhandledExceptionFilter(reportTrap), true);
#else
inline void reportTrap(int) {
  const char prefix[] = "SIGFPE in ";
  (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
  (void)!write(STDERR_FILENO, callInProgress, std::strlen(callInProgress));
  (void)!write(STDERR_FILENO, "\n", 1);
  _exit(1);
}
inline const bool trapsReported = (std::signal(SIGFPE, reportTrap), true);
#endif

// Makes one call as a host in `state` would: the registers set to the host's
// state, the call, and the registers read back (the x87 word reads back with
// its reserved bit set); a change, or an x87 flag left pending that the
// host's control word unmasks, is described in `changed`. The test's own
// default state is back on return.
template <typename Call>
void callInHostState(const Registers& state, const std::string& what, std::vector<std::string>& changed, Call&& call) {
  callInProgress = what.c_str();
  state.load();
  const Registers before = Registers::current();
  call();
  const Registers after = Registers::current();
  const uint16_t trapping = x87FlagsThatTrap(after.x87);
  kDefault.load();
  callInProgress = "no call";
  if (!(after == before)) {
    std::ostringstream text;
    text << what << ": " << after << " instead of " << before;
    changed.push_back(text.str());
  }
  if (trapping) {
    char text[64];
    std::snprintf(text, sizeof text, ": x87 flags %02X pending, unmasked", static_cast<unsigned>(trapping));
    changed.push_back(what + text);
  }
}

// Everything a host got back from one session (answers and samples, texts,
// state bytes), every call after which its registers were not what it had
// set, and how many calls it made.
struct HostStateSession {
  std::vector<float> answers;
  std::vector<std::string> texts;
  std::vector<uint8_t> bytes;
  std::vector<std::string> changedState;
  int32_t calls = 0;
};

// A host's session in `state`: each call is made with the host's registers
// loaded and checked right after it; the test's own code around the calls
// runs in the default state.
class HostStateRun {
 protected:
  explicit HostStateRun(const Registers& state) : state_(state) {}

  template <typename Call>
  void call(const std::string& what, Call&& make) {
    ++session_.calls;
    callInHostState(state_, what, session_.changedState, make);
  }

  Registers state_;
  HostStateSession session_;
};

// A session in another state must have made its calls, given every register
// back and got bit for bit what the default state's session got.
inline void expectSameAsDefaultState(const HostStateSession& got, const HostStateSession& expected,
                                     int32_t minimumCalls) {
  ASSERT_GT(got.calls, minimumCalls);
  EXPECT_TRUE(got.changedState.empty()) << got.changedState.size()
                                        << " calls left the host's registers changed, the first "
                                        << got.changedState.front();
  EXPECT_EQ(got.texts, expected.texts);
  EXPECT_EQ(got.bytes, expected.bytes);
  ASSERT_EQ(got.answers.size(), expected.answers.size());
  size_t differing = 0;
  size_t first = 0;
  for (size_t i = 0; i < got.answers.size(); ++i) {
    if (std::memcmp(&got.answers[i], &expected.answers[i], sizeof(float)) == 0) continue;
    if (differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "of " << got.answers.size() << " answers and samples; the first at " << first << ": "
                           << (differing ? got.answers[first] : 0.0f) << " instead of "
                           << (differing ? expected.answers[first] : 0.0f);
}

}  // namespace torvix::test
