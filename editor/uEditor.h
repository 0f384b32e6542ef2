// The editor window: fixed layout, sliders and readout, composed in software
// and shown through a platform window.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "editor/platform/NativeWindow.h"
#include "editor/platform/Text.h"
#include "editor/ui/Form.h"
#include "editor/ui/ImageList.h"
#include "editor/ui/Panel.h"
#include "editor/ui/Picture.h"
#include "editor/ui/Timer.h"
#include "engine/Engine.h"

namespace torvix {

class APlugin;

namespace detail {
// Made before the form, which draws text with it from its first moment.
struct EditorText {
  std::unique_ptr<platform::TextRasterizer> textEngine = platform::TextRasterizer::create();
};
}  // namespace detail

// Everything here runs on the thread that opened the editor, except that the
// bridge's update may write ParamValues from any thread.
class TPluginEditorWindow : private detail::EditorText,
                            public ui::Form,
                            public platform::WindowEvents {
 public:
  // Builds the whole layout and runs FormCreate. `values` is the mirror of
  // the plug-in's parameters; it belongs to the editor bridge and outlives the
  // window, so the audio thread may write it while the window goes away.
  // With a null parent the window is composed headless (tests, screenshots).
  TPluginEditorWindow(void* parent, SharedFloat (&values)[kSlotCount]);
  ~TPluginEditorWindow() override;
  TPluginEditorWindow(const TPluginEditorWindow&) = delete;
  TPluginEditorWindow& operator=(const TPluginEditorWindow&) = delete;

  // True when a native window was asked for and the window system made it.
  bool hasNativeWindow() const;
  // True when it was made and is gone since: the host destroyed its window.
  bool lostNativeWindow() const;

  int ClientWidth() const;
  int ClientHeight() const;
  void MoveTo(int x, int y);
  void Show();
  void Hide();
  // Paints every region waiting to be painted, now.
  void PaintPending();
  // Window-system events and the timer, for hosts without a shared run loop.
  void Idle();

  // From the platform window: mouse in client coordinates, timer ticks.
  void onMouse(const platform::MouseEvent& event) override;
  void onTimer() override;

  // Slider interaction. X and Y are in the sending image's coordinates.
  void SetcontrolSelect(ui::Control& Sender, platform::MouseButton Button, bool Shift, int X, int Y);
  void MoveControl(ui::Control& Sender, bool Shift, int X, int Y);
  void MouseUp(ui::Control& Sender, platform::MouseButton Button, bool Shift, int X, int Y);
  void SetHSlider(int index, int X, platform::MouseButton Button, bool Shift);
  void MoveHSlider(int index, int X);
  void DrawHSlider(ui::Picture& image, int index);
  void SetControl(int index);
  // Redraws every slider whose value differs from the one it last drew.
  void SetAll();
  void Timer2Timer(ui::Timer& Sender);
  static float limit(float x);
  void Clearscreen(ui::Picture& image, ui::Colour colour);
  void FormCreate();

  // The readout.
  void SetLabel(int index);
  void PrintLabels(std::string_view label, std::string_view value);
  std::string FPer(int index) const;
  std::string dBStr(int index, float offset, float scale) const;
  static std::string FloatStr(float x, float scale);
  std::string FreqStr(int index, int offAllowed, float exponentScale, float divisor) const;
  std::string StagesStr(int index) const;
  std::string DelayStr(int index) const;
  // The value text of a parameter in its own unit; empty for an index
  // without a readout row.
  std::string ValueText(int index) const;

  // The parameter whose slider has this name, compared in upper case; -1
  // for any other name.
  static int SliderIndex(std::string_view name);
  ui::Picture* SliderImage(int index) const;

  static constexpr int32_t DragNone = -1;
  static constexpr int32_t DragAbsolute = 0;
  static constexpr int32_t DragFine = 1;

  // Editor state.
  APlugin* Plugin = nullptr;
  int32_t DragMode = DragNone;
  SharedFloat (&ParamValues)[kSlotCount];
  float DrawnValues[kSlotCount]{};
  float PressValue = 0.0f;
  bool Dragging = false;

  // Components. The pictures and panels are owned by the form.
  ui::Picture* Image1 = nullptr;
  ui::Picture* BackSlider = nullptr;
  ui::Panel* Panel9 = nullptr;
  ui::Picture* Image10 = nullptr;
  ui::Picture* printout = nullptr;
  ui::Timer Timer2;
  ui::ImageList HBar;
  ui::ImageList ISliderPos;
  ui::ImageList Iprintout;

 private:
  void buildLayout();
  ui::Picture& placeSlider(ui::Control& panel, const char* name, int left);

  ui::Picture* sliders_[kNamedParams]{};
  std::unique_ptr<platform::NativeWindow> native_;
};

}  // namespace torvix
