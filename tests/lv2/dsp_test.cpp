// The DSP library in the project's own lilv host: ports, defaults and
// presets as lilv gives them to hosts, and the audio, block by block, against
// the VST 2 build fed the same blocks and the same values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Vst2Reference.h"
#include "tests/tools/SoundFiles.h"

namespace torvix::test {
namespace {

using lv2::kFirstControlPort;

// Compares representations, not numbers: a NaN can match itself, and 0.0 does not match -0.0.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class DspTest : public ::testing::Test {
 protected:
  LilvHost host;
  Vst2Reference vst2;
  // Initialised from vst2, so it has to stay declared after it: members are constructed in the
  // order of their declaration.
  const std::vector<int> named = vst2.namedParameters();

  uint32_t controlPort(int parameter) const { return lv2::controlPortOf(parameter); }
  // Where a parameter's port value sits in a block of the control ports'.
  size_t controlIndex(int parameter) const { return controlPort(parameter) - kFirstControlPort; }
};

TEST_F(DspTest, ControlPortsCarryStableSymbolsAndTheStartProgramsValues) {
  // Saved sessions name ports by these symbols: they never change.
  const char* const symbols[] = {"wet",
                                 "dry",
                                 "limit",
                                 "bands",
                                 "initial_phase_min",
                                 "final_phase_min",
                                 "inital_phase_max",
                                 "final_phase_max",
                                 "initial_phase_speed",
                                 "final_phase_speed",
                                 "initial_in_delay_min",
                                 "final_in_delay_min",
                                 "initial_in_delay_max",
                                 "final_in_delay_max",
                                 "initial_in_delay_speed",
                                 "final_in_delay_speed",
                                 "initial_out_delay_min",
                                 "final_out_delay_min",
                                 "initial_out_delay_max",
                                 "final_out_delay_max",
                                 "initial_out_delay_speed",
                                 "final_out_delay_speed"};
  ASSERT_EQ(host.portCount(), lv2::kTimePort + 1);
  ASSERT_EQ(lv2::kTimePort, kFirstControlPort + named.size());
  for (const int i : named) {
    SCOPED_TRACE(vst2.plugin().getParameterName(i));
    // The list covers the first 22 parameters. One beyond it is still checked for its default, but
    // its symbol is not pinned here.
    if (static_cast<size_t>(i) < std::size(symbols)) {
      EXPECT_EQ(host.portSymbol(controlPort(i)), symbols[i]);
    }
    EXPECT_TRUE(sameBits(host.portDefault(controlPort(i)), lv2::portValue(i, vst2.startValue(i))));
  }
}

TEST_F(DspTest, EveryPresetSetsThePortsAsTheVst2ProgramOfItsName) {
  const std::vector<LilvHost::Preset> presets = host.presets();
  ASSERT_EQ(static_cast<int>(presets.size()), vst2.plugin().effect().numPrograms);
  std::set<std::string> labels;
  for (const LilvHost::Preset& preset : presets) {
    SCOPED_TRACE(preset.uri);
    EXPECT_TRUE(labels.insert(preset.label).second) << preset.label;
    const int program = vst2.programNamed(preset.label);
    ASSERT_GE(program, 0) << preset.label;
    auto reference = vst2.newInstance();
    reference->setProgram(program);
    // Together with the lookup of each symbol below, the equal count shows that a preset sets
    // exactly the named parameters' ports and no others.
    EXPECT_EQ(preset.values.size(), named.size());
    for (const int i : named) {
      const std::string symbol = host.portSymbol(controlPort(i));
      // Has to be an ASSERT: at() on the next line would throw for a symbol the preset lacks.
      ASSERT_TRUE(preset.values.count(symbol)) << symbol;
      EXPECT_TRUE(sameBits(preset.values.at(symbol), lv2::portValue(i, reference->getParameter(i)))) << symbol;
    }
  }
}

// A control port written before block `block`, in the port's unit; the
// VST 2 build gets the value it stands for through setParameter at the same
// point.
struct Change {
  // An index into DspCase::blocks, not a frame position. A change before an empty block is applied
  // all the same.
  size_t block;
  int parameter;
  float port;
};

struct DspCase {
  const char* what;
  std::vector<uint32_t> blocks;
  std::vector<Change> changes;
  // The LV2 side then reads and writes the same buffers; the reference still uses separate ones.
  bool inPlace = false;
  double rate = 44100.0;
};

struct Audio {
  std::vector<float> left, right;
};

class DspAudioTest : public DspTest {
 protected:
  // A new instance whose control ports read `controls`, set to the ports'
  // defaults (the start program's values).
  Instance instanceAtDefaults(double rate, std::vector<float>& controls) {
    Instance instance(host.instantiate(rate));
    // Sized before any port is connected: the instance keeps the addresses of these elements, so
    // the caller must not resize the vector while it runs the instance. Writing an element is then
    // enough to change a port.
    controls.assign(named.size(), 0.0f);
    // Hands the empty instance back; each caller tests it before use.
    if (!instance) return instance;
    for (const int i : named) {
      controls[controlIndex(i)] = host.portDefault(controlPort(i));
      lilv_instance_connect_port(instance.get(), controlPort(i), &controls[controlIndex(i)]);
    }
    return instance;
  }

  Audio input(size_t frames) const {
    // Made at 44100 whatever the case's rate, so a case at another rate still feeds the same kind
    // of samples to both builds.
    const Sound sound = testSound(2, frames, 44100, 3);
    return {sound.channel(0), sound.channel(1)};
  }

  static size_t total(const DspCase& c) {
    size_t frames = 0;
    for (const uint32_t n : c.blocks) frames += n;
    return frames;
  }

  Audio renderLv2(const DspCase& c, const Audio& in) {
    // Declared before the instance, so that it is destroyed after it and the connected ports stay
    // valid for the instance's whole life.
    std::vector<float> controls;
    Instance instance = instanceAtDefaults(c.rate, controls);
    if (!instance) throw std::runtime_error("the DSP library refused to instantiate");
    // Filled with a value unlike silence, so that frames the library fails to write show up as a
    // difference from the reference.
    Audio out{std::vector<float>(in.left.size(), -7.0f), std::vector<float>(in.right.size(), -7.0f)};
    Audio source = in;
    // In place, the output starts as a copy of the input and serves as both; each block overwrites
    // only its own stretch, leaving the input of later blocks intact.
    if (c.inPlace) out = in;
    size_t offset = 0;
    for (size_t b = 0; b < c.blocks.size(); ++b) {
      // Written before the block runs, at the same point where renderVst2 calls setParameter.
      // Several changes for one block are applied in the order listed, on both sides.
      for (const Change& change : c.changes)
        if (change.block == b) controls[controlIndex(change.parameter)] = change.port;
      Audio& from = c.inPlace ? out : source;
      // The audio ports are connected again for every block, because the block's start moves:
      // sizes 0, 1, 2, 31 begin at frames 0, 0, 1, 3.
      lilv_instance_connect_port(instance.get(), lv2::kAudioInLeft, from.left.data() + offset);
      lilv_instance_connect_port(instance.get(), lv2::kAudioInRight, from.right.data() + offset);
      lilv_instance_connect_port(instance.get(), lv2::kAudioOutLeft, out.left.data() + offset);
      lilv_instance_connect_port(instance.get(), lv2::kAudioOutRight, out.right.data() + offset);
      lilv_instance_run(instance.get(), c.blocks[b]);
      offset += c.blocks[b];
    }
    return out;
  }

  Audio renderVst2(const DspCase& c, const Audio& in) {
    auto plugin = vst2.newInstance(static_cast<float>(c.rate));
    Audio source = in;
    Audio out{std::vector<float>(in.left.size()), std::vector<float>(in.right.size())};
    size_t offset = 0;
    for (size_t b = 0; b < c.blocks.size(); ++b) {
      // The change is given in the port's unit, so it is turned into the 0..1 value that
      // setParameter takes. This conversion is thus part of what the comparison tests.
      for (const Change& change : c.changes)
        if (change.block == b)
          plugin->setParameter(change.parameter, lv2::parameterValue(change.parameter, change.port));
      float* inputs[2] = {source.left.data() + offset, source.right.data() + offset};
      float* outputs[2] = {out.left.data() + offset, out.right.data() + offset};
      plugin->processReplacing(inputs, outputs, static_cast<vst2::int32>(c.blocks[b]));
      offset += c.blocks[b];
    }
    return out;
  }
};

TEST_F(DspAudioTest, AudioIsTheVst2BuildsBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Fifteen blocks, numbered 0 to 14, of 10374 frames in all. Neighbours such as 31, 32, 33 and
  // 511, 512 test both sides of a round size, and the blocks of 0 come both first and between
  // others.
  const std::vector<uint32_t> sizes = {0, 1, 2, 31, 32, 33, 0, 100, 511, 512, 4096, 1, 3000, 7, 2048};
  // Each change reads block, parameter, port value. In "set and set back", parameter 3 is 4 for
  // the 31 frames of block 3 and 9 from block 4 on. The NaN is written before block 6, which is
  // empty, so block 7 is the first to sound with it.
  const DspCase cases[] = {
      {"blocks of many sizes, 0 among them", sizes, {}},
      {"in place", sizes, {}, true},
      {"ports changed between blocks: 16 stages, -20 dB, -10 dB, Off, 7.5 Hz, 2 stages, 0 dB, 31.2 ms",
       sizes,
       {{2, 3, 16.0f},
        {2, 0, -20.0f},
        {5, 2, -10.0f},
        {8, 14, 55.0f / 2048.0f},
        {8, 8, 7.5f},
        {11, 3, 2.0f},
        {12, 1, 0.0f},
        {12, 10, 31.2f}}},
      {"a port set and set back", sizes, {{3, 3, 4.0f}, {4, 3, 9.0f}}},
      {"values outside the ranges and NaN, at the ranges' ends",
       sizes,
       {{1, 2, 6.0f}, {3, 3, -4.0f}, {6, 0, nan}, {7, 12, 900.0f}, {7, 9, 0.0f}}},
      {"a host rate of 48 kHz: the engine keeps its own timing", sizes, {}, false, 48000.0},
  };
  for (const DspCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Audio in = input(total(c));
    const Audio lv2 = renderLv2(c, in);
    const Audio reference = renderVst2(c, in);
    EXPECT_TRUE(sameBits(lv2.left, reference.left));
    EXPECT_TRUE(sameBits(lv2.right, reference.right));
  }
}

// A host that deactivates and activates an instance again (Ardour does on
// every re-routing) hears it start from silence, as a new one would.
TEST_F(DspAudioTest, AnInstanceActivatedAgainForgetsWhatItHeard) {
  std::vector<float> controls;
  Instance instance = instanceAtDefaults(44100.0, controls);
  ASSERT_TRUE(instance);
  const Audio in = input(4096);
  // Connects the ports anew on each call, since every call has an output of its own. The control
  // values stay as they are, so differences between calls come from the state of the instance.
  const auto render = [&] {
    Audio out{std::vector<float>(in.left.size()), std::vector<float>(in.right.size())};
    lilv_instance_connect_port(instance.get(), lv2::kAudioInLeft, const_cast<float*>(in.left.data()));
    lilv_instance_connect_port(instance.get(), lv2::kAudioInRight, const_cast<float*>(in.right.data()));
    lilv_instance_connect_port(instance.get(), lv2::kAudioOutLeft, out.left.data());
    lilv_instance_connect_port(instance.get(), lv2::kAudioOutRight, out.right.data());
    lilv_instance_run(instance.get(), static_cast<uint32_t>(in.left.size()));
    return out;
  };
  const Audio first = render();
  const Audio carriedOn = render();
  // Shows that the instance does carry something from one run to the next; without that, the
  // equalities after the restart would prove nothing.
  EXPECT_FALSE(sameBits(first.left, carriedOn.left)) << "a running instance should carry its tail on";
  lilv_instance_deactivate(instance.get());
  lilv_instance_activate(instance.get());
  const Audio again = render();
  EXPECT_TRUE(sameBits(first.left, again.left));
  EXPECT_TRUE(sameBits(first.right, again.right));
}

TEST_F(DspAudioTest, AnEmptyBlockWritesNothing) {
  std::vector<float> controls;
  Instance instance = instanceAtDefaults(44100.0, controls);
  ASSERT_TRUE(instance);
  float in[4] = {0.5f, -0.5f, 0.25f, 1.0f};
  // The value 9 does not occur in the input, so a copied input sample would be noticed as well as
  // a cleared one.
  float out[2][4] = {{9.0f, 9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f, 9.0f}};
  lilv_instance_connect_port(instance.get(), lv2::kAudioInLeft, in);
  lilv_instance_connect_port(instance.get(), lv2::kAudioInRight, in);
  lilv_instance_connect_port(instance.get(), lv2::kAudioOutLeft, out[0]);
  lilv_instance_connect_port(instance.get(), lv2::kAudioOutRight, out[1]);
  lilv_instance_run(instance.get(), 0);
  for (const auto& channel : out)
    for (const float sample : channel) EXPECT_EQ(sample, 9.0f);
}

}  // namespace
}  // namespace torvix::test
