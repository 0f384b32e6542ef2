// The editor's view and the host's frame around it. Sizes are physical
// pixels on Windows and Linux. [main-thread]
#pragma once

#include "formats/vst3/abi/Base.h"

namespace vst3 {

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};

inline constexpr char kPlatformTypeHWND[] = "HWND";
inline constexpr char kPlatformTypeX11EmbedWindowID[] = "X11EmbedWindowID";

inline constexpr int16 kShiftKey = 1 << 0;
inline constexpr int16 kAlternateKey = 1 << 1;
inline constexpr int16 kCommandKey = 1 << 2;
inline constexpr int16 kControlKey = 1 << 3;

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  virtual tresult VST3_API isPlatformTypeSupported(FIDString type) = 0;
  // parent: an HWND, or an X11 window ID cast to a pointer.
  virtual tresult VST3_API attached(void* parent, FIDString type) = 0;
  virtual tresult VST3_API removed() = 0;
  virtual tresult VST3_API onWheel(float distance) = 0;
  virtual tresult VST3_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  // Answers before attached too.
  virtual tresult VST3_API getSize(ViewRect* size) = 0;
  virtual tresult VST3_API onSize(ViewRect* newSize) = 0;
  virtual tresult VST3_API onFocus(TBool state) = 0;
  // Before attached, and null before removed.
  virtual tresult VST3_API setFrame(IPlugFrame* frame) = 0;
  virtual tresult VST3_API canResize() = 0;
  virtual tresult VST3_API checkSizeConstraint(ViewRect* rect) = 0;

  static constexpr Uid iid = toUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
};

// On Linux the frame also answers IRunLoop.
class IPlugFrame : public FUnknown {
 public:
  // The host resizes its window, then calls onSize in the same stack.
  virtual tresult VST3_API resizeView(IPlugView* view, ViewRect* newSize) = 0;

  static constexpr Uid iid = toUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
};

// Reached by queryInterface on the view; may come at any time it exists.
class IPlugViewContentScaleSupport : public FUnknown {
 public:
  virtual tresult VST3_API setContentScaleFactor(float factor) = 0;

  static constexpr Uid iid = toUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
};

}  // namespace vst3

VST3_CHECK_SIZE(vst3::ViewRect, 16, 16, 16);
VST3_CHECK_OFFSET(vst3::ViewRect, top, 4, 4, 4);
VST3_CHECK_OFFSET(vst3::ViewRect, right, 8, 8, 8);
VST3_CHECK_OFFSET(vst3::ViewRect, bottom, 12, 12, 12);
VST3_CHECK_INTERFACE(vst3::IPlugView);
VST3_CHECK_INTERFACE(vst3::IPlugFrame);
VST3_CHECK_INTERFACE(vst3::IPlugViewContentScaleSupport);
