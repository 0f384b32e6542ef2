// What torvix-render writes is exactly what the plug-in makes of the input,
// in every supported format, with the program and overrides asked for.
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/tools/Reference.h"
#include "tests/tools/Scratch.h"
#include "tests/tools/SoundFiles.h"
#include "tests/tools/ToolRun.h"

namespace torvix::test {
namespace {

// Stands for the plug-in the reference loads, given to the tool by --plugin.
constexpr const char* kTestedPlugin = "TORVIX_PLUGIN";

// Not a whole number of blocks, so that the last block is a short one.
constexpr size_t kFrames = 33001;

// A mono input has channel 0 as both first and last, so it feeds both sides; a stereo one gives
// channels 0 and 1.
Stereo asStereo(const Sound& sound) {
  Stereo s;
  s.left = sound.channel(0);
  s.right = sound.channel(sound.channels - 1);
  return s;
}

// Compares bytes rather than values, so 0.0 and -0.0 count as different and equal NaN patterns as
// the same. The size check comes first because memcmp reads a.size() floats from both.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A file that cannot be opened reads as empty, so two missing files would compare equal; the
// caller asserts the tool's exit status first.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderOutputTest : public ScratchTest {};

// One render described twice: `options` for the tool's command line and `setup` for the reference.
// The two must be changed together, or the case compares different renders.
struct ExactCase {
  const char* what;
  int channels;
  int rate;
  int inputFormat;
  const char* input;
  const char* output;
  int outputFormat;
  // Passed in this order after the input and output; an element equal to kTestedPlugin is replaced
  // by that variable's value.
  std::vector<std::string> options;
  RenderSetup setup;  // its rate is the case's
};

// Each case writes an input, renders it with the tool, renders the same file through the reference
// and compares the two. With --block 100, the 33001 frames make 330 whole blocks and a last one of
// a single frame.
TEST_F(RenderOutputTest, OutputIsThePluginsOwnOutputBitForBit) {
  const int wavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  const int aiffFloat = SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
  // In the overrides case 3=1 stands before --program on the command line, yet the reference
  // applies it after program 0; the later 3=0.25 then replaces it.
  const ExactCase cases[] = {
      {"program 0, stereo", 2, 44100, wavFloat, "in.wav", "out.wav", wavFloat, {"--program", "0"}, RenderSetup(0)},
      {"program 0, mono feeds both inputs",
       1,
       44100,
       wavFloat,
       "in.wav",
       "out.wav",
       wavFloat,
       {"--program", "0"},
       RenderSetup(0)},
      {"program 0 at 48 kHz in blocks of 100",
       2,
       48000,
       wavFloat,
       "in.wav",
       "out.wav",
       wavFloat,
       {"--program", "0", "--block", "100", "--plugin", kTestedPlugin},
       RenderSetup(0, 100)},
      {"without --program the new instance's program",
       2,
       44100,
       wavFloat,
       "in.wav",
       "out.wav",
       wavFloat,
       {},
       RenderSetup()},
      {"overrides after the program, in order",
       2,
       44100,
       wavFloat,
       "in.wav",
       "out.wav",
       wavFloat,
       {"--set", "3=1", "--program", "0", "--set", "0=0.5", "--set", "3=0.25"},
       RenderSetup(0, 512, {{3, 1.0f}, {0, 0.5f}, {3, 0.25f}})},
      {"16-bit FLAC in, AIFF out",
       2,
       44100,
       SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
       "in.flac",
       "out.aiff",
       aiffFloat,
       {"--program", "0"},
       RenderSetup(0)},
      {"mono 24-bit AIFF in, WAV out",
       1,
       22050,
       SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
       "in.aif",
       "out.WAV",
       wavFloat,
       {"--program", "0", "--block", "1"},
       RenderSetup(0, 1)},
  };
  // Checked before the loop because getenv's result is made into a std::string there, which must
  // not happen with a null pointer.
  ASSERT_NE(std::getenv("TORVIX_PLUGIN"), nullptr);
  uint32_t seed = 1;
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share file names, so each writes its input afresh, with a seed of its own.
    writeSound(path(c.input), c.inputFormat, testSound(c.channels, kFrames, c.rate, seed++));
    std::vector<std::string> arguments{path(c.input), "-o", path(c.output)};
    for (const std::string& option : c.options) {
      arguments.push_back(option == kTestedPlugin ? std::getenv("TORVIX_PLUGIN") : option);
    }
    const ToolResult run = runTool(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    // A successful render has to be silent on stderr as well as exit with 0.
    EXPECT_EQ(run.err, "");

    // The reference reads the input as the tool does, quantisation included.
    RenderSetup setup = c.setup;
    setup.rate = c.rate;
    const Stereo expected = referenceRender(asStereo(readSound(path(c.input))), setup);
    const Sound out = readSound(path(c.output));
    // No option names a format, so this checks what the tool chose for the output's name; out.WAV
    // covers an extension in capitals.
    EXPECT_EQ(out.format, c.outputFormat);
    EXPECT_EQ(out.rate, c.rate);
    // Two channels are expected even from mono input. This has to stop the test on failure, since
    // channel(1) is read below.
    ASSERT_EQ(out.channels, 2);
    ASSERT_EQ(out.frames(), kFrames);
    EXPECT_TRUE(sameBits(out.channel(0), expected.left));
    EXPECT_TRUE(sameBits(out.channel(1), expected.right));
  }
}

TEST_F(RenderOutputTest, FlacOutputIs24BitPcmClippedAtFullScale) {
  writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, testSound(2, kFrames, 44100, 9));
  // SpeedUp rings well above full scale on this input.
  const ToolResult run = runTool({path("in.wav"), "--program", "6", "-o", path("out.flac")});
  ASSERT_EQ(run.status, 0) << run.err;

  const Stereo expected = referenceRender(asStereo(readSound(path("in.wav"))), RenderSetup(6));
  // Unless the reference exceeds 1.0 somewhere, the clamp below would change nothing at the top
  // and clipping would go untested.
  ASSERT_GT(*std::max_element(expected.left.begin(), expected.left.end()), 1.0f);
  const Sound out = readSound(path("out.flac"));
  EXPECT_EQ(out.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  ASSERT_EQ(out.frames(), kFrames);
  const std::vector<float> left = out.channel(0);
  const std::vector<float> right = out.channel(1);
  // Mismatches are counted and checked once, so a bad render gives one failure instead of
  // thousands.
  size_t off = 0;
  for (size_t n = 0; n < kFrames; ++n) {
    // A reference sample of 1.5 is clamped to 1.0, while the largest 24-bit value is
    // 8388607/8388608; that gap of one step is within the two allowed. The right channel is
    // compared with the left, exactly, not with the reference.
    const float wanted = std::clamp(expected.left[n], -1.0f, 1.0f);
    // One step of 24 bits, and the scale's asymmetry at full scale.
    off += std::abs(left[n] - wanted) > 2.0f / 8388608.0f || right[n] != left[n];
  }
  EXPECT_EQ(off, 0u);
}

TEST_F(RenderOutputTest, BuiltInSignalIsTheSameEveryTimeAndRendersLikeAFile) {
  ASSERT_EQ(runTool({"--write-default-input", path("signal.wav")}).status, 0);
  ASSERT_EQ(runTool({"--write-default-input", path("again.wav")}).status, 0);
  EXPECT_TRUE(contents(path("signal.wav")) == contents(path("again.wav")));

  const Sound signal = readSound(path("signal.wav"));
  EXPECT_EQ(signal.rate, 44100);
  ASSERT_EQ(signal.channels, 2);
  // Six seconds at 44100 Hz, 264600 frames.
  EXPECT_EQ(signal.frames(), 6u * 44100u);
  // The largest magnitude in either direction: the negated minimum covers a peak on the negative
  // side.
  const float peak = std::max(*std::max_element(signal.samples.begin(), signal.samples.end()),
                              -*std::min_element(signal.samples.begin(), signal.samples.end()));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 1.0f);
  // With different sides, a render that swapped or merged the channels could not match the
  // reference below.
  EXPECT_NE(signal.channel(0), signal.channel(1));

  // No input is named, so the tool renders its built-in signal. The reference starts from
  // signal.wav, so the bits agree only if that file holds exactly what the tool renders.
  const ToolResult run = runTool({"-o", path("out.wav")});
  ASSERT_EQ(run.status, 0) << run.err;
  const Stereo expected = referenceRender(asStereo(signal), RenderSetup());
  const Sound out = readSound(path("out.wav"));
  ASSERT_EQ(out.channels, 2);
  EXPECT_TRUE(sameBits(out.channel(0), expected.left));
  EXPECT_TRUE(sameBits(out.channel(1), expected.right));
}

}  // namespace
}  // namespace torvix::test
