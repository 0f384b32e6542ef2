// The readout line: the name and value of the parameter under the pointer,
// each in its own unit.
#include <cmath>
#include <string>

#include "core/ParameterTable.h"
#include "editor/NumberText.h"
#include "editor/uEditor.h"
#include "engine/numeric.h"

namespace torvix {
namespace {

constexpr const char* kSeparator = " :: ";
constexpr int kTextLeft = 8;
constexpr int kTextTop = 3;
constexpr int kFontPoints = 10;
// ln 2 to seven digits, as the frequency law is written.
constexpr double kLn2 = 0.6931472;

float single(double x) { return static_cast<float>(x); }

}  // namespace

// The two texts need not come from the parameter table: FormCreate passes a pair that belongs to
// no parameter.
void TPluginEditorWindow::PrintLabels(std::string_view label, std::string_view value) {
  ui::Canvas& canvas = printout->canvas();
  // The plate first: it wipes out the previous text, whatever its length.
  Iprintout.Draw(canvas, 0, 0, 0);
  canvas.font.colour = 0x000000;
  canvas.font.size = kFontPoints;
  canvas.font.name = "Arial";
  canvas.font.bold = false;
  std::string line(label);
  line += kSeparator;
  line += value;
  canvas.textOut(kTextLeft, kTextTop, line);
}

void TPluginEditorWindow::SetLabel(int index) {
  // An index without a table row leaves the previous readout standing. SetHSlider and MoveHSlider
  // store the new value before calling, because ValueText reads it back from ParamValues.
  if (index < 0 || index >= kNamedParams) return;
  PrintLabels(kParameterTable[index].readoutLabel, ValueText(index));
}

std::string TPluginEditorWindow::ValueText(int index) const {
  if (index < 0 || index >= kNamedParams) return {};
  switch (kParameterTable[index].format) {
    case ValueFormat::Decibel40:
      return dBStr(index, 40, 40);
    case ValueFormat::Decibel10:
      return dBStr(index, 10, 10);
    case ValueFormat::StageCount:
      return StagesStr(index);
    case ValueFormat::Percent:
      return FPer(index);
    case ValueFormat::Frequency:
      return FreqStr(index, 1, 10, 2048);
    case ValueFormat::DelayTime:
      return DelayStr(index);
  }
  return {};
}

std::string TPluginEditorWindow::FPer(int index) const {
  const double v = ParamValues[index].load(std::memory_order_relaxed);
  // Going through whole thousandths leaves one decimal: 0.256 becomes 256, then 25.6%.
  return numberText(nearestEven(1000.0 * v) / 10.0) + "%";
}

std::string TPluginEditorWindow::FloatStr(float x, float scale) {
  const int32_t n = roundIndex(single(static_cast<double>(x) * scale));
  return numberText(static_cast<double>(n) / scale);
}

std::string TPluginEditorWindow::dBStr(int index, float offset, float scale) const {
  const double v = ParamValues[index].load(std::memory_order_relaxed);
  // The offset comes off after scaling, so with 40 and 40 a value of 0.5 gives 20 - 40 = -20dB and
  // 1 gives 0.
  return FloatStr(single(v * scale - offset), 10) + "dB";
}

std::string TPluginEditorWindow::StagesStr(int index) const {
  const double v = ParamValues[index].load(std::memory_order_relaxed);
  // Shown counting from one: value 0 is stage index 0 and reads 1. ReferenceEngine::recompute
  // forms lastStage from the same product, so the factor must change in both places.
  return numberText(roundIndex(single(15.99 * v)) + 1);
}

std::string TPluginEditorWindow::DelayStr(int index) const {
  const double v = ParamValues[index].load(std::memory_order_relaxed);
  // Square law in tenths of a millisecond: 0.5 gives 1250, shown as 125ms. The engine's delay is
  // the squared value times half a second, hence 5000 tenths at 1.
  return numberText(roundIndex(single(5000.0 * v * v)) / 10.0) + "ms";
}

std::string TPluginEditorWindow::FreqStr(int index, int offAllowed, float exponentScale,
                                         float divisor) const {
  const float v = ParamValues[index].load(std::memory_order_relaxed);
  // Tested before the exponential, which never reaches zero: a value of 0 would otherwise come out
  // near 0.027 Hz.
  if (v == 0.0f && offAllowed == 1) return "Off";
  const float g = single(static_cast<double>(v) * exponentScale);
  float f = single(std::exp(g * kLn2));
  // With ValueText's arguments this is 2^(10v) * 55 / 2048, so a value of 1 gives 1024 * 55 / 2048
  // = 27.5 Hz.
  f = single(f * (55.0 / divisor));
  if (f < 10) return numberText(roundIndex(single(f * 100.0)) / 100.0) + "Hz";
  if (f < 100) return numberText(roundIndex(single(f * 10.0)) / 10.0) + "Hz";
  if (f < 1000) return numberText(roundIndex(f)) + "Hz";
  // Dividing by 100 first keeps tenths of a kilohertz: 1500 becomes 15, then 1.5KHz.
  return numberText(roundIndex(single(f / 100.0)) / 10.0) + "KHz";
}

}  // namespace torvix
