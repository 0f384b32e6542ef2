// The parameters and programs as a VST 3 host sees them: the VST 2 build's
// names, values and display texts, typed texts read back, the program list
// of the factory programs, and program changes shown on the controller.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/vst3/Text16.h"
#include "tests/support/FactoryPrograms.h"
#include "tests/support/RunLocale.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

// Converts the UTF-16 title to UTF-8, so it can be compared with the names the VST 2 side returns.
// The limit is the full size of the field.
std::string title(const vst3::ParameterInfo& info) { return host::toUtf8(info.title, vst3::kString128Units); }

TEST_F(Vst3BesideVst2Test, TwentyTwoParametersNamedAndValuedAsVst2) {
  auto vst3 = newVst3();
  auto vst2 = newVst2();
  ASSERT_TRUE(vst3 && vst2);
  // Fatal because the rest relies on the layout: 22 + 3 = 25, with valid indices from 0 to 24.
  ASSERT_EQ(vst3->parameterCount(), 25) << "22 slots, the program selector, bypass and Sweep Sync";
  for (vst3::int32 i = 0; i < 22; ++i) {
    const auto info = vst3->parameterInfo(i);
    ASSERT_TRUE(info) << i;
    EXPECT_EQ(info->id, static_cast<vst3::ParamID>(i)) << "ids are the slot numbers, as VST 2 indices";
    EXPECT_EQ(title(*info), vst2->getParameterName(i));
    // A step count of 0 means a continuous parameter.
    EXPECT_EQ(info->stepCount, 0);
    EXPECT_EQ(info->flags, vst3::kParamCanAutomate);
    EXPECT_EQ(info->unitId, vst3::kRootUnitId);
    const float start = vst2->getParameter(i);
    // The float widens to double without loss, so an exact comparison is right here.
    EXPECT_EQ(info->defaultNormalizedValue, start) << "a new instance starts on its defaults";
    EXPECT_EQ(vst3->value(info->id), start);
    // Plain and normalised values are the same number for these slots. The real units appear in
    // the texts alone.
    EXPECT_EQ(vst3->controller()->normalizedParamToPlain(info->id, 0.25), 0.25);
    EXPECT_EQ(vst3->controller()->plainParamToNormalized(info->id, 0.25), 0.25);
  }
  const vst3::ParameterInfo program = programParameter(*vst3);
  EXPECT_EQ(program.flags, vst3::kParamIsProgramChange | vst3::kParamIsList) << "no automated selector";
  // The step count is one less than the number of values, so eight programs give 7.
  EXPECT_EQ(program.stepCount, 7);
  EXPECT_EQ(program.unitId, vst3::kRootUnitId);
  // Must stay clear of the slot IDs 0 to 21, which hosts save in their automation.
  EXPECT_GE(program.id, 22u);
  EXPECT_NE(bypassParameter(*vst3).id, program.id);
  EXPECT_FALSE(vst3->parameterInfo(25));
  EXPECT_FALSE(vst3->parameterInfo(-1));
}

// Sweep Sync: the VST 2 build's slot, name, values and texts, a list of its
// three modes; in Tempo the speeds read as note lengths.
TEST_F(Vst3BesideVst2Test, SweepSyncIsAListOfThreeModes) {
  auto vst3 = newVst3();
  auto vst2 = newVst2();
  ASSERT_TRUE(vst3 && vst2);
  // Index and ID part ways here: parameterInfo takes the index 24, while the calls on values and
  // texts take the ID 25.
  const auto info = vst3->parameterInfo(24);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id, 25u);
  EXPECT_EQ(title(*info), vst2->getParameterName(25));
  EXPECT_EQ(info->stepCount, 2);
  EXPECT_EQ(info->flags, vst3::kParamCanAutomate | vst3::kParamIsList);
  EXPECT_EQ(info->defaultNormalizedValue, 0.0);
  // The two steps put the three modes at 0, 0.5 and 1.
  for (const double value : {0.0, 0.5, 1.0}) {
    // VST 2 shows the text of the current value, so it has to be set first. The VST 3 call formats
    // the value it is given and needs no change.
    vst2->setParameter(25, static_cast<float>(value));
    EXPECT_EQ(vst3->valueText(25, value), vst2->getParameterDisplay(25));
  }
  EXPECT_EQ(vst3->valueText(8, 0.5), "0.85Hz");
  // The text of parameter 8 depends on more than its own value: the same 0.5 reads as a rate
  // before this call and as a note length after it.
  vst3->setValue(25, 1.0);
  EXPECT_EQ(vst3->valueText(8, 0.5), "1/2T");
}

struct TextCase {
  vst3::ParamID param;
  double value;
  // Written with a decimal point; the test converts it to the separator of the locale it runs in.
  const char* text;
};

TEST_F(Vst3Test, ValueTextsAreTheModelsReadoutTexts) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  // The texts are rounded: parameter 0 runs from -40 to 0 dB, so 0.123 gives -40 + 0.123 * 40 =
  // -35.08, shown as -35.1dB. The last two cases lie outside 0 to 1 and read as the nearest end.
  for (const TextCase& c :
       {TextCase{0, 0.0, "-40dB"}, TextCase{0, 1.0, "0dB"}, TextCase{0, 0.123, "-35.1dB"}, TextCase{2, 0.5, "-5dB"},
        TextCase{3, 0.0, "1"}, TextCase{3, 1.0, "16"}, TextCase{5, 0.123, "12.3%"}, TextCase{10, 0.25, "31.2ms"},
        TextCase{13, 1.0, "500ms"}, TextCase{9, 0.1, "0.05Hz"}, TextCase{14, 0.5, "0.85Hz"}, TextCase{0, 7.0, "0dB"},
        TextCase{1, -1.0, "-40dB"}})
    EXPECT_EQ(vst3->valueText(c.param, c.value), inRunLocale(c.text)) << c.param << " at " << c.value;
}

std::vector<float> textValues() {
  // Both ends, the middle, values close to a rounding edge, and 1/15, one step of a parameter that
  // counts from 1 to 16.
  std::vector<float> values = {0.0f, 1.0f, 0.5f, 0.123f, 0.9999f, 0.00049f, 0.12349f, 1.0f / 15.0f, 0.0625f};
  // Adds 39 fractions from 1/41 to 39/41, which have no short decimal form and so put the rounding
  // to work. With the nine above that makes 48 values.
  for (int i = 1; i < 40; ++i) values.push_back(static_cast<float>(i) / 41.0f);
  return values;
}

// The comma locale's run checks the user's decimal separator too.
TEST_F(Vst3BesideVst2Test, HostTextsAreTheVst2DisplayTexts) {
  auto vst3 = newVst3();
  auto vst2 = newVst2();
  ASSERT_TRUE(vst3 && vst2);
  for (vst3::ParamID id = 0; id < 22; ++id) {
    for (const float v : textValues()) {
      vst2->setParameter(static_cast<int32_t>(id), v);
      EXPECT_EQ(vst3->valueText(id, v), vst2->getParameterDisplay(static_cast<int32_t>(id)))
          << "parameter " << id << " at " << v;
    }
  }
}

// The round trip is judged by text, not by value, because a text has already lost digits. On
// parameter 0, 0.123 reads as -35.1dB, and typing that back gives about 0.1225, which reads the
// same.
TEST_F(Vst3Test, HostTextsTypedBackGiveValuesWithTheSameText) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  for (vst3::ParamID id = 0; id < 22; ++id) {
    for (const float v : textValues()) {
      const auto text = vst3->valueText(id, v);
      // Fatal, since the text is dereferenced on the next line.
      ASSERT_TRUE(text);
      const auto typed = vst3->textValue(id, *text);
      ASSERT_TRUE(typed) << "parameter " << id << ": '" << *text << "'";
      EXPECT_GE(*typed, 0.0);
      EXPECT_LE(*typed, 1.0);
      EXPECT_EQ(vst3->valueText(id, *typed), text) << "parameter " << id << " at " << v;
    }
  }
  // Nothing at all, a word, an unknown unit and a doubled sign: each must give no value rather
  // than a guess such as 0.
  for (const char* junk : {"", "loud", "12 parsecs", "--3dB"}) EXPECT_FALSE(vst3->textValue(0, junk)) << junk;
  EXPECT_FALSE(vst3->textValue(4000, "0.5"));
  EXPECT_FALSE(vst3->valueText(4000, 0.5));
  // Values outside 0 to 1 are pulled to the nearest end, but NaN has no nearest end and gets no
  // text.
  EXPECT_FALSE(vst3->valueText(0, std::numeric_limits<double>::quiet_NaN()));
  const double before = vst3->value(0);
  EXPECT_TRUE(vst3->textValue(0, inRunLocale("-20.5dB")));
  EXPECT_EQ(vst3->value(0), before) << "reading a text sets nothing";
}

TEST_F(Vst3Test, HostTextsOfTheProgramSelectorAndBypass) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  const vst3::ParameterInfo program = programParameter(*vst3);
  // Program p sits at p / 7, so program 3 is asked for as about 0.4286.
  for (int32_t p = 0; p < 8; ++p)
    EXPECT_EQ(vst3->valueText(program.id, p / 7.0), factory::kPrograms[p].name) << "program " << p;
  const vst3::ParameterInfo bypass = bypassParameter(*vst3);
  // The wording is left open; the two states just have to read differently.
  EXPECT_NE(vst3->valueText(bypass.id, 0.0), vst3->valueText(bypass.id, 1.0));
}

TEST_F(Vst3BesideVst2Test, ProgramListIsTheVst2Programs) {
  auto vst3 = newVst3();
  auto vst2 = newVst2();
  ASSERT_TRUE(vst3 && vst2);
  vst3::IUnitInfo* units = vst3->unitInfo();
  ASSERT_TRUE(units);
  ASSERT_EQ(units->getUnitCount(), 1);
  vst3::UnitInfo unit{};
  ASSERT_EQ(units->getUnitInfo(0, &unit), vst3::kResultTrue);
  EXPECT_EQ(unit.id, vst3::kRootUnitId);
  EXPECT_EQ(unit.parentUnitId, vst3::kNoParentUnitId);
  EXPECT_NE(unit.name[0], 0);
  const host::Vst3Program programs = vst3->programs();
  // The unit points at its program list by ID, which is how a host finds the names. The ID must
  // not be negative, as -1 stands for no list.
  EXPECT_EQ(unit.programListId, programs.list);
  EXPECT_GE(programs.list, 0);
  ASSERT_EQ(programs.names.size(), 8u);
  for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(programs.names[static_cast<size_t>(p)], vst2->getProgramNameIndexed(p));
  vst3::String128 name{};
  // One past the last program, then a list ID next to the real one, then a second unit. Each must
  // be refused.
  EXPECT_NE(units->getProgramName(programs.list, 8, name), vst3::kResultOk);
  EXPECT_NE(units->getProgramName(programs.list + 1, 0, name), vst3::kResultOk);
  EXPECT_NE(units->getUnitInfo(1, &unit), vst3::kResultOk);
}

// A program chosen on the controller shows its values at once; chosen in
// the processor's parameter changes, it loads as VST 2's setProgram does,
// which for the program already current keeps the values as they are. The
// host hears of the new values once, at its next call to the controller,
// never from inside its setParamNormalized.
TEST_F(Vst3BesideVst2Test, SelectingAProgramLoadsItAsVst2Does) {
  const host::HandlerCall reread{host::HandlerCall::Restart, vst3::kParamValuesChanged};
  // A fresh pair for each program, so each pass begins on the program a new instance has.
  for (int32_t p = 0; p < 8; ++p) {
    auto vst3 = newVst3();
    auto vst2 = newVst2();
    ASSERT_TRUE(vst3 && vst2);
    const vst3::ParameterInfo selector = programParameter(*vst3);
    // Turns the normalised selector back into a program number. Rounding matters, because p / 7
    // times 7 can come out slightly below p and would be cut to the wrong program.
    const bool current = std::lround(vst3->value(selector.id) * selector.stepCount) == p;
    EXPECT_EQ(current, vst2->getProgram() == p);
    // Moves one value away from the program's own. It shows the difference later: loading another
    // program replaces it, while choosing the current one must leave 0.123 standing.
    vst2->setParameter(1, 0.123f);
    vst2->setProgram(p);
    auto first = changes();
    // The edit has to reach both halves, as a VST 3 host would send it: the queue goes to the
    // processor with the flush, and setValue tells the controller.
    first->add(1, 0, 0.123);
    vst3->setValue(1, 0.123);
    ASSERT_EQ(vst3->flush(*first), vst3::kResultOk);
    // Forgets what the preparation caused, so the calls counted below come from the program
    // change.
    vst3->handler().clear();
    flushProgram(*vst3, p);
    EXPECT_TRUE(vst3->handler().calls().empty()) << "program " << p << ": nothing inside setParamNormalized";
    // The host's next call, whichever it is, comes first.
    EXPECT_EQ(vst3->value(selector.id), p / 7.0);
    // A copy, taken after the first call to the controller. The loop after it makes 22 more, and
    // the list must not have grown by then.
    const std::vector<host::HandlerCall> told = vst3->handler().calls();
    for (vst3::ParamID id = 0; id < 22; ++id)
      EXPECT_EQ(vst3->value(id), vst2->getParameter(static_cast<int32_t>(id))) << "program " << p << ", " << id;
    EXPECT_EQ(vst3->handler().calls(), told) << "told once";
    if (current) {
      EXPECT_TRUE(told.empty()) << "the current program " << p << ": nothing changed";
      continue;
    }
    for (vst3::ParamID id = 0; id < 22; ++id)
      EXPECT_EQ(static_cast<float>(vst3->value(id)), factory::kPrograms[p].values[id]) << "program " << p;
    EXPECT_EQ(told, std::vector<host::HandlerCall>{reread}) << "the host rereads the values";
    // The processor took it too: a controller given its state shows them.
    const auto state = vst3->componentState();
    auto other = newVst3();
    // Passes the processor's state to a controller that never heard of the program change, so
    // matching values can have come from the processor alone.
    ASSERT_TRUE(state && other && other->loadState(*state));
    EXPECT_EQ(controllerValues(*other), controllerValues(*vst3)) << "program " << p;
  }
}

TEST_F(Vst3Test, HostChangesOnTheControllerAreNeverReportedBack) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  // 0.375 is exact in float and in double, so the comparison below holds whichever type stores it.
  for (vst3::ParamID id : {0u, 7u, 21u}) EXPECT_TRUE(vst3->setValue(id, 0.375));
  for (vst3::ParamID id : {0u, 7u, 21u}) EXPECT_EQ(vst3->value(id), 0.375);
  // Too large a value is accepted and limited to 1, not refused.
  EXPECT_TRUE(vst3->setValue(5, 3.0));
  EXPECT_EQ(vst3->value(5), 1.0);
  // Checked after all the changes, including the limited one. A report back to the host could be
  // taken for an edit by the user.
  EXPECT_TRUE(vst3->handler().calls().empty());
}

}  // namespace
}  // namespace torvix::test
