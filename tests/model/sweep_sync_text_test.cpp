// Texts that follow the sweep mode: Sweep Sync's own, and in Tempo the note
// lengths the six speeds show and take.
#include <gtest/gtest.h>

#include <string>

#include "model/NoteLength.h"
#include "model/ParameterModel.h"
#include "model/ValueFromText.h"

namespace torvix {
namespace {

std::string text(int32_t slot, float value, SweepSync sync) {
  char out[32];
  parameterValueText(slot, value, out, sizeof out, '.', sync);
  return out;
}

TEST(SweepSyncText, ModesAndNoteLengths) {
  const struct {
    int32_t slot;
    float value;
    SweepSync sync;
    const char* shown;
  } cases[] = {
      {ParamSweepSync, 0.0f, SweepSync::Free, "Free"},
      {ParamSweepSync, 0.33f, SweepSync::Free, "Free"},
      {ParamSweepSync, 0.34f, SweepSync::Free, "Song"},
      {ParamSweepSync, 0.5f, SweepSync::Tempo, "Song"},
      {ParamSweepSync, 0.67f, SweepSync::Free, "Tempo"},
      {ParamSweepSync, 1.0f, SweepSync::Free, "Tempo"},
      // In Tempo a phase sweep is never still: 0 is the longest note.
      {ParamInitialPhaseSpeed, 0.0f, SweepSync::Tempo, "64 bars"},
      {ParamFinalPhaseSpeed, 1.0f, SweepSync::Tempo, "1/32"},
      {ParamInitialPhaseSpeed, 0.3f, SweepSync::Tempo, "1 bar"},
      {ParamInitialPhaseSpeed, 0.5f, SweepSync::Tempo, "1/2T"},
      {ParamFinalPhaseSpeed, 0.55f, SweepSync::Tempo, "1/4"},
      {ParamInitialPhaseSpeed, 0.8f, SweepSync::Tempo, "1/8T"},
      // A delay sweep at 0 stands still in every mode.
      {ParamInitialInDelaySpeed, 0.0f, SweepSync::Tempo, "Off"},
      {ParamFinalOutDelaySpeed, 0.2f, SweepSync::Tempo, "4 bars"},
      // Song keeps the rates; other slots keep their units.
      {ParamInitialPhaseSpeed, 0.5f, SweepSync::Song, "0.85Hz"},
      {ParamInitialInDelayMin, 0.25f, SweepSync::Tempo, "31.2ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.slot, c.value, c.sync), c.shown) << c.slot << " at " << c.value;
}

TEST(SweepSyncText, TypedTexts) {
  const struct {
    int32_t slot;
    const char* typed;
    SweepSync sync;
    const char* shownAfter;  // null: refused
  } cases[] = {
      {ParamSweepSync, "Tempo", SweepSync::Free, "Tempo"},
      {ParamSweepSync, " song ", SweepSync::Free, "Song"},
      {ParamSweepSync, "FREE", SweepSync::Tempo, "Free"},
      {ParamSweepSync, "sometimes", SweepSync::Free, nullptr},
      {ParamSweepSync, "1", SweepSync::Free, nullptr},
      {ParamInitialPhaseSpeed, "1/8T", SweepSync::Tempo, "1/8T"},
      {ParamFinalInDelaySpeed, " 4 BARS ", SweepSync::Tempo, "4 bars"},
      {ParamInitialOutDelaySpeed, "off", SweepSync::Tempo, "Off"},
      // A rate still reads in Tempo; it shows as the note it picks.
      {ParamInitialPhaseSpeed, "0.85Hz", SweepSync::Tempo, "1/2T"},
      // Outside Tempo a note length is no speed.
      {ParamInitialPhaseSpeed, "1/8T", SweepSync::Song, nullptr},
      {ParamWet, "1/8", SweepSync::Tempo, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    float value = -1.0f;
    const bool read = parameterValueFromText(c.slot, c.typed, '.', value, c.sync);
    ASSERT_EQ(read, c.shownAfter != nullptr);
    if (read) {
      EXPECT_EQ(text(c.slot, value, c.sync), c.shownAfter);
    }
  }
}

// Every entry of the table is some speed's, shown and typed back as itself,
// and no text is longer than the hosts' seven characters.
TEST(SweepSyncText, EveryNoteLengthReadsBackAsItself) {
  for (int32_t i = 0; i < kNoteLengthCount; ++i) {
    const float value = noteLengthValue(i);
    EXPECT_EQ(noteLengthIndex(value), i);
    const std::string shown = text(ParamFinalPhaseSpeed, value, SweepSync::Tempo);
    EXPECT_EQ(shown, kNoteLengths[i].text);
    EXPECT_LE(shown.size(), 7u);
    float back = -1.0f;
    ASSERT_TRUE(parameterValueFromText(ParamFinalPhaseSpeed, shown, '.', back, SweepSync::Tempo)) << shown;
    EXPECT_EQ(back, value) << shown;
  }
}

}  // namespace
}  // namespace torvix
