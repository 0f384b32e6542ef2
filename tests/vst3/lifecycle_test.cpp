// An instance driven in the documented order and in the orders careless
// hosts use: every call answers, nothing crashes, and afterwards the
// instance still runs as a host expects.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "formats/vst3/abi/View.h"
#include "host/vst3/HostApplication.h"
#include "host/vst3/MemoryStream.h"
#include "tests/vst3/Vst3Fixture.h"

namespace torvix::test {
namespace {

// Runs one block of constant levels, 0.25 left and -0.25 right, and checks that the output is
// finite. The result code is handed back unchecked, so callers that break the rules can ignore it.
vst3::tresult processNoise(host::Vst3Instance& vst3, int32_t frames = 64) {
  // One sample more than asked for keeps the vectors from being empty, so their pointers are real
  // even for a block of 0 frames.
  std::vector<float> l(static_cast<size_t>(frames) + 1, 0.25f), r(static_cast<size_t>(frames) + 1, -0.25f);
  // The same pointers serve as input and output, so this also exercises processing in place.
  float* io[2] = {l.data(), r.data()};
  const vst3::tresult result = vst3.process(io, io, frames);
  for (int32_t i = 0; i < frames; ++i) EXPECT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i]));
  return result;
}

TEST_F(Vst3Test, DocumentedOrderRunsAndRunsAgain) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  EXPECT_TRUE(vst3->separateController());
  auto requirements = host::queryInterface<vst3::IProcessContextRequirements>(vst3->processor());
  ASSERT_TRUE(requirements);
  // The answer itself is not checked; the call has to be possible at this stage.
  requirements->getProcessContextRequirements();
  // The second round runs on a component that has been terminated and initialised again, so
  // anything the first round left behind would show here.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(vst3->activateBuses(true));
    ASSERT_TRUE(vst3->setupProcessing(48000.0, 1024));
    ASSERT_TRUE(vst3->setActive(true));
    // Processing is switched off and on within one activation, without a new setup between the
    // runs.
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(vst3->setProcessing(true));
      EXPECT_EQ(processNoise(*vst3, 1024), vst3::kResultOk);
      // A block of no frames is legal and must succeed in the middle of normal work, as must the
      // single frame after it.
      EXPECT_EQ(processNoise(*vst3, 0), vst3::kResultOk);
      EXPECT_EQ(processNoise(*vst3, 1), vst3::kResultOk);
      ASSERT_TRUE(vst3->setProcessing(false));
    }
    // The way down mirrors the way up: processing is already off, then the activation ends, then
    // the buses, and the component is terminated last.
    ASSERT_TRUE(vst3->setActive(false));
    ASSERT_TRUE(vst3->activateBuses(false));
    // The validator terminates and initialises the live component again.
    ASSERT_EQ(vst3->component()->terminate(), vst3::kResultOk);
    ASSERT_EQ(vst3->component()->initialize(static_cast<vst3::IHostApplication*>(&vst3->context())), vst3::kResultOk);
  }
  // Looks at the whole run at once: the handler must have noted no call from the wrong thread in
  // either round.
  EXPECT_TRUE(vst3->handler().wrongThread().empty());
}

// What a careless host does; the instance must answer and survive.
struct CarelessCase {
  // Also the suffix of the test's name, so it must be unique in the list and made of letters,
  // digits or underscores.
  const char* name;
  // Returns nothing, which is what allows the fatal assertions inside the cases. Such a failure
  // leaves the case alone: the test goes on to the stop and start that follow.
  std::function<void(host::Vst3Instance&)> run;
};

// GoogleTest finds this by its argument's type and prints the case's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const CarelessCase& c, std::ostream* out) { *out << c.name; }

class CarelessHostTest : public Vst3Test, public ::testing::WithParamInterface<CarelessCase> {};

TEST_P(CarelessHostTest, AnswersAndSurvives) {
  auto vst3 = newVst3();
  ASSERT_TRUE(vst3);
  GetParam().run(*vst3);
  // Whatever came before, a host that now does it right gets audio.
  vst3->stop();
  // Uses a setup that may differ from the one the case left, 512 frames where several cases use
  // 64, so leftovers from before cannot pass for a proper start.
  ASSERT_TRUE(vst3->start(44100.0, 512));
  EXPECT_EQ(processNoise(*vst3, 512), vst3::kResultOk);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CarelessHostTest,
    ::testing::Values(
        CarelessCase{"ProcessBeforeSetupAndActivation", [](host::Vst3Instance& v) { processNoise(v); }},
        CarelessCase{"ProcessWhileInactive",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.setupProcessing(44100.0, 64));
                       // Set up but never activated. The result is ignored; what counts is that
                       // the call returns with finite samples.
                       processNoise(v);
                     }},
        CarelessCase{"ProcessWithoutSetProcessing",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.setupProcessing(44100.0, 64));
                       ASSERT_TRUE(v.setActive(true));
                       // Active, but the host never announced that processing starts.
                       processNoise(v);
                     }},
        CarelessCase{"SetActiveTwiceEachWay",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.setupProcessing(44100.0, 64));
                       EXPECT_TRUE(v.setActive(true));
                       // Repeating the state the instance is already in must succeed in both
                       // directions, not merely be survived.
                       EXPECT_TRUE(v.setActive(true));
                       EXPECT_TRUE(v.setActive(false));
                       EXPECT_TRUE(v.setActive(false));
                     }},
        CarelessCase{"SetProcessingWhileInactiveAndTwice",
                     [](host::Vst3Instance& v) {
                       // Goes straight to the processor's interface, before any setup or
                       // activation, and leaves the answers open.
                       v.processor()->setProcessing(1);
                       v.processor()->setProcessing(0);
                       ASSERT_TRUE(v.start(44100.0, 64));
                       v.processor()->setProcessing(1);
                     }},
        CarelessCase{"BlockLargerThanTheSetup",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.start(44100.0, 64));
                       // 4096 frames where 64 were announced. Memory sized for the announced block
                       // would be overrun by a processor that trusted the setup.
                       processNoise(v, 4096);
                     }},
        CarelessCase{"SetupWhileActive",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.start(44100.0, 64));
                       // Whether this change is accepted while active is left open. The block
                       // after it has 64 frames, which fits the old setup as well as the new one.
                       v.setupProcessing(96000.0, 8192);
                       processNoise(v, 64);
                     }},
        CarelessCase{"TerminateWhileActiveThenInitialize",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.start(44100.0, 64));
                       // Terminating skips the deactivation and still has to succeed. Initialising
                       // again is part of the case, because the test starts the same instance
                       // afterwards.
                       EXPECT_EQ(v.component()->terminate(), vst3::kResultOk);
                       EXPECT_EQ(v.component()->initialize(static_cast<vst3::IHostApplication*>(&v.context())),
                                 vst3::kResultOk);
                     }},
        CarelessCase{"InitializeTwice",
                     [](host::Vst3Instance& v) {
                       // Component and controller are separate objects, so each gets the extra
                       // call. The results are left open.
                       v.component()->initialize(static_cast<vst3::IHostApplication*>(&v.context()));
                       v.controller()->initialize(static_cast<vst3::IHostApplication*>(&v.context()));
                     }},
        CarelessCase{"BadBusesAndIndices",
                     [](host::Vst3Instance& v) {
                       vst3::BusInfo bus{};
                       // A negative index, then a media type that is neither audio nor event, then
                       // an output index too high, then an event input the effect does not have.
                       // Each must be refused rather than looked up.
                       EXPECT_NE(v.component()->getBusInfo(vst3::kAudio, vst3::kInput, -1, &bus), vst3::kResultOk);
                       EXPECT_NE(v.component()->getBusInfo(7, vst3::kInput, 0, &bus), vst3::kResultOk);
                       EXPECT_NE(v.component()->activateBus(vst3::kAudio, vst3::kOutput, 3, 1), vst3::kResultOk);
                       EXPECT_NE(v.component()->activateBus(vst3::kEvent, vst3::kInput, 0, 1), vst3::kResultOk);
                       vst3::SpeakerArrangement arrangement = 0;
                       EXPECT_NE(v.processor()->getBusArrangement(vst3::kInput, 1, &arrangement), vst3::kResultOk);
                       // No buses at all is an arrangement the processor turns down, with
                       // kResultFalse rather than an error code.
                       EXPECT_EQ(v.processor()->setBusArrangements(nullptr, 0, nullptr, 0), vst3::kResultFalse);
                     }},
        CarelessCase{"HandlerReplacedAndCleared",
                     [](host::Vst3Instance& v) {
                       auto other = host::makeHostObject<host::ComponentHandler>();
                       EXPECT_EQ(v.controller()->setComponentHandler(other.get()), vst3::kResultOk);
                       // Null is a valid handler and means there is none.
                       EXPECT_EQ(v.controller()->setComponentHandler(nullptr), vst3::kResultOk);
                       // Dropped before the parameter changes, so a controller that still kept the
                       // old pointer would be caught using it.
                       other.reset();
                       v.controller()->setParamNormalized(0, 0.5);
                     }},
        CarelessCase{"ViewsMadeAndDropped1000Times",
                     [](host::Vst3Instance& v) {
                       for (int i = 0; i < 1000; ++i) {
                         // createView returns a reference that belongs to the caller. adopt takes
                         // it without adding one, so each view is released at the end of its pass.
                         auto view = host::ComPtr<vst3::IPlugView>::adopt(v.controller()->createView("editor"));
                         ASSERT_TRUE(view) << i;
                         vst3::ViewRect size{};
                         // The size must be known before the view is attached to any window, which
                         // never happens here.
                         ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
                       }
                       // "editor" is the one name used here that gives a view; another name or
                       // null gives null.
                       EXPECT_EQ(v.controller()->createView("other"), nullptr);
                       EXPECT_EQ(v.controller()->createView(nullptr), nullptr);
                     }},
        CarelessCase{"ZeroFramesWithNoBuffersAtAll",
                     [](host::Vst3Instance& v) {
                       ASSERT_TRUE(v.start(44100.0, 64));
                       // The braces zero everything: no frames, no buses and null buffer pointers.
                       // The sample size is set explicitly to name a valid format.
                       vst3::ProcessData empty{};
                       empty.symbolicSampleSize = vst3::kSample32;
                       EXPECT_EQ(v.processor()->process(&empty), vst3::kResultOk);
                       vst3::AudioBusBuffers none[1] = {};
                       // Now one bus each way, but its channel count is 0 and its channel pointers
                       // are null, so looking up a first channel would fail.
                       empty.numInputs = empty.numOutputs = 1;
                       empty.inputs = empty.outputs = none;
                       EXPECT_EQ(v.processor()->process(&empty), vst3::kResultOk) << "buses of no channels";
                     }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace torvix::test
