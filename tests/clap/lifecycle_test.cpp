// An instance driven in the documented order and in the orders careless
// hosts use: every call answers sensibly, nothing crashes, audio stays
// the plug-in's.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "formats/clap/abi/ext/AudioPorts.h"
#include "tests/clap/ClapFixture.h"

namespace torvix::test {
namespace {

// Walks one plug-in instance through its lifecycle calls, in order and out of order, and checks
// the answer at each step. Audio mostly goes through processSilence, which passes the same two
// zeroed channels as input and output, each one float longer than the block so that a block of 0
// frames still has real pointers. The misordered cases share one parameterised body: it runs the
// case on an instance that was created but not initialised, then brings the instance to a state
// where it must process. Some calls go to the plug-in's own function table instead of the
// ClapInstance wrapper, so that the plug-in itself has to answer them.
int32_t processSilence(host::ClapInstance& clap, uint32_t frames = 64) {
  std::vector<float> l(frames + 1, 0.0f), r(frames + 1, 0.0f);
  float* io[2] = {l.data(), r.data()};
  return clap.process(io, io, frames);
}

TEST_F(ClapTest, DocumentedOrderRunsAndRunsAgain) {
  auto clap = host::ClapInstance::create(*clapModule);
  ASSERT_TRUE(clap);
  ASSERT_TRUE(clap->init());
  // Two activations with two processing runs each, so that state left over from stopProcessing or
  // deactivate would show in the next pass.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(clap->activate(48000.0, 32, 1024));
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(clap->startProcessing());
      // The three blocks sit at the edges of the activated range of 32 to 1024: the largest, an
      // empty one below the minimum that must still succeed, and the smallest straight after a
      // reset in mid-run.
      EXPECT_EQ(processSilence(*clap, 1024), CLAP_PROCESS_CONTINUE);
      EXPECT_EQ(processSilence(*clap, 0), CLAP_PROCESS_CONTINUE);
      clap->reset();
      EXPECT_EQ(processSilence(*clap, 32), CLAP_PROCESS_CONTINUE);
      clap->stopProcessing();
    }
    clap->deactivate();
  }
  clap->destroy();
}

TEST_F(ClapTest, OneStereoPortPairProcessedInPlace) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  const auto* ports = clap->extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  ASSERT_TRUE(ports);
  // Both directions are checked against each other: the input port must name the output's id as
  // its in-place pair, and on the second pass the output must name the input's.
  for (bool input : {true, false}) {
    ASSERT_EQ(ports->count(clap->plugin(), input), 1u);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(ports->get(clap->plugin(), 0, input, &info));
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
    clap_audio_port_info_t other{};
    ASSERT_TRUE(ports->get(clap->plugin(), 0, !input, &other));
    EXPECT_EQ(info.in_place_pair, other.id);
    EXPECT_NE(info.name[0], '\0');
    // Index 1 is the first one past the single port, so it has to be refused rather than answered
    // with port 0.
    EXPECT_FALSE(ports->get(clap->plugin(), 1, input, &info));
  }
}

TEST_F(ClapTest, ExtensionsOfferedAndRefused) {
  auto clap = newClap();
  ASSERT_TRUE(clap);
  // Both preset-load ids are asked for, since a host may know only the draft one.
  for (const char* id : {"clap.audio-ports", "clap.params", "clap.state", "clap.gui", "clap.timer-support",
                         "clap.preset-load/2", "clap.preset-load.draft/2"})
    EXPECT_NE(clap->extension(id), nullptr) << id;
  // The near misses demand a match on the whole id: "clap.gu" is a prefix of the offered
  // "clap.gui", and "clap.params/2" begins with the offered "clap.params".
  for (const char* id : {"clap.note-ports", "clap.latency", "clap.render", "clap.params/2", "", "clap.gu"})
    EXPECT_EQ(clap->extension(id), nullptr) << id;
  // A null id must be caught before any string comparison reads it.
  EXPECT_EQ(clap->plugin()->get_extension(clap->plugin(), nullptr), nullptr);
}

// What a careless host does, and what it must get back.
struct CarelessCase {
  // Doubles as the suffix of the test's name, so it has to be unique and made of letters and
  // digits, as GoogleTest requires.
  const char* name;
  // Receives the instance before init. A failed ASSERT in here leaves only this function, and the
  // checks in the test body still run.
  std::function<void(host::ClapInstance&)> run;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CarelessCase; without it a failure would print the struct's raw bytes.
void PrintTo(const CarelessCase& c, std::ostream* out) { *out << c.name; }

class CarelessHostTest : public ClapTest, public ::testing::WithParamInterface<CarelessCase> {};

TEST_P(CarelessHostTest, AnswersAndSurvives) {
  auto clap = host::ClapInstance::create(*clapModule);
  ASSERT_TRUE(clap);
  GetParam().run(*clap);
  // Whatever came before, the instance is whole.
  if (clap->plugin()) {
    // After a destroy there is no plug-in left to check. Otherwise an inactive instance is
    // activated here; the result of init is ignored because most cases have already called it and
    // a second call answers false.
    if (!clap->active()) {
      clap->init();
      clap->activate(44100.0, 1, 512);
    }
    // Cases that stay activated, such as ActivateTwice, announced at most 64 frames, so this block
    // is eight times their maximum and must still be processed.
    EXPECT_EQ(processSilence(*clap, 512), CLAP_PROCESS_CONTINUE);
  }
}

// The last argument turns each case's name into the test's name, as in
// Orders/CarelessHostTest.AnswersAndSurvives/InitTwice.
INSTANTIATE_TEST_SUITE_P(
    Orders, CarelessHostTest,
    ::testing::Values(CarelessCase{"DestroyWithoutInit", [](host::ClapInstance& c) { c.destroy(); }},
                      CarelessCase{"DestroyWhileProcessing",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     ASSERT_TRUE(c.activate(44100.0, 1, 64));
                                     ASSERT_TRUE(c.startProcessing());
                                     EXPECT_EQ(processSilence(c), CLAP_PROCESS_CONTINUE);
                                     // Neither stopProcessing nor deactivate comes first, so
                                     // destroy has to cope with an instance in mid-run.
                                     c.destroy();
                                   }},
                      CarelessCase{"ActivateBeforeInit",
                                   [](host::ClapInstance& c) { EXPECT_FALSE(c.activate(44100.0, 1, 64)); }},
                      CarelessCase{"InitTwice",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     EXPECT_FALSE(c.init());
                                   }},
                      CarelessCase{"ActivateTwice",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     ASSERT_TRUE(c.activate(44100.0, 1, 64));
                                     // Called on the plug-in directly, so the refusal is the
                                     // plug-in's own and not the wrapper's. The first activation
                                     // has to survive it.
                                     EXPECT_FALSE(c.plugin()->activate(c.plugin(), 48000.0, 1, 64));
                                   }},
                      CarelessCase{"ActivateWithNonsense",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     EXPECT_FALSE(c.activate(0.0, 1, 64));
                                     EXPECT_FALSE(c.activate(-44100.0, 1, 64));
                                     // NaN compares false with everything, so a test for rates at
                                     // or below zero would let it through.
                                     EXPECT_FALSE(c.activate(std::nan(""), 1, 64));
                                     // The minimum of 128 frames exceeds the maximum of 64.
                                     EXPECT_FALSE(c.activate(44100.0, 128, 64));
                                   }},
                      CarelessCase{"ProcessWhileInactive",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     EXPECT_EQ(processSilence(c), CLAP_PROCESS_ERROR);
                                   }},
                      CarelessCase{"ProcessWithoutStartProcessing",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     ASSERT_TRUE(c.activate(44100.0, 1, 64));
                                     // Activation alone is enough to process; the skipped
                                     // startProcessing is forgiven, whereas a missing activation
                                     // is an error.
                                     EXPECT_EQ(processSilence(c), CLAP_PROCESS_CONTINUE);
                                   }},
                      CarelessCase{"StartProcessingWhileInactive",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     EXPECT_FALSE(c.startProcessing());
                                   }},
                      CarelessCase{"DeactivateWhileProcessingAndWhileInactive",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     // Nothing has been activated yet; the call must do no harm,
                                     // and the activation after it must still succeed.
                                     c.plugin()->deactivate(c.plugin());
                                     ASSERT_TRUE(c.activate(44100.0, 1, 64));
                                     ASSERT_TRUE(c.startProcessing());
                                     c.deactivate();
                                     EXPECT_EQ(processSilence(c), CLAP_PROCESS_ERROR);
                                   }},
                      CarelessCase{"StopWithoutStartAndResetWhileInactive",
                                   [](host::ClapInstance& c) {
                                     ASSERT_TRUE(c.init());
                                     // Neither call returns anything to check, so the proof is the
                                     // shared body, which activates the instance and processes a
                                     // block afterwards.
                                     c.reset();
                                     c.stopProcessing();
                                   }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClapTest, BlocksWithoutUsableBuffersAreErrors) {
  auto clap = runningClap();
  ASSERT_TRUE(clap);
  float l[16]{}, r[16]{};
  float* two[2] = {l, r};
  float* oneMissing[2] = {l, nullptr};
  clap_audio_buffer_t good{two, nullptr, 2, 0, 0};
  clap_audio_buffer_t mono{two, nullptr, 1, 0, 0};
  clap_audio_buffer_t gap{oneMissing, nullptr, 2, 0, 0};
  // Two channels are announced but the 32-bit pointer is null, so a check of the channel count
  // alone would not catch it.
  clap_audio_buffer_t doubles{nullptr, nullptr, 2, 0, 0};
  host::InputEvents noEvents;
  host::OutputEvents out;
  struct Case {
    const char* name;
    const clap_audio_buffer_t* in;
    clap_audio_buffer_t* output;
    uint32_t inCount, outCount;
  };
  // Each case differs from a valid block in its buffers only; the missing channel is on the output
  // side, so both sides need checking.
  for (const Case& c : {Case{"no ports", nullptr, nullptr, 0, 0}, Case{"mono input", &mono, &good, 1, 1},
                        Case{"missing channel", &good, &gap, 1, 1}, Case{"no 32-bit data", &doubles, &good, 1, 1}}) {
    const clap_process_t block{0, 16, nullptr, c.in, c.output, c.inCount, c.outCount, noEvents.list(), out.list()};
    EXPECT_EQ(clap->plugin()->process(clap->plugin(), &block), CLAP_PROCESS_ERROR) << c.name;
  }
  // With 0 frames no sample is touched, so missing buffers are no error here, while the same lack
  // of ports with 16 frames is one.
  const clap_process_t empty{0, 0, nullptr, nullptr, nullptr, 0, 0, noEvents.list(), out.list()};
  EXPECT_EQ(clap->plugin()->process(clap->plugin(), &empty), CLAP_PROCESS_CONTINUE) << "no frames, no buffers";
  EXPECT_EQ(clap->plugin()->process(clap->plugin(), nullptr), CLAP_PROCESS_ERROR);
}

}  // namespace
}  // namespace torvix::test
