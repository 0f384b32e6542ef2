/*
 * Turns the command line into a checked Options value, and the song options in it into a
 * transport. parseOptions walks the arguments once through a Reader, which hands out each argument
 * or the value after an option; small parsers convert the numbers and throw UsageError on text
 * they cannot use. Checks that involve several options wait until the last argument has been read,
 * so options may come in any order. songOf works later from the finished Options, once the sample
 * rate is known.
 */
#include "tools/render/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/render/AudioFile.h"

namespace torvix::render {
namespace {

// Hosts give a block of at most a few thousand frames; the limit keeps the
// buffers of a mistyped value from exhausting memory.
constexpr long kMaxBlock = 65536;

// The whole text must be a number: "12x" leaves `end` at the x and is refused. Empty text needs
// its own test, since strtol would return 0 with `end` already on the terminator. A sign is
// accepted, so "-3" comes back as -3 and any range is the caller's to check.
long parseWhole(const std::string& text, const std::string& what) {
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number look out of range.
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE) {
    throw UsageError(what + " needs a whole number, got '" + text + "'");
  }
  return number;
}

// isfinite refuses "inf", an overflow such as "1e999", and above all "nan", which would pass the
// range test below because both of its comparisons are false for it.
float parseValue(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(number)) {
    throw UsageError("parameter value '" + text + "' is not a number");
  }
  // Tested as a double, before narrowing: 1.00000001 is refused here, though as a float it would
  // round to exactly 1.
  if (number < 0.0 || number > 1.0) {
    throw UsageError("parameter value " + text + " is outside 0..1");
  }
  return static_cast<float>(number);
}

// The renderer's tempo range; a song position may be anything finite.
constexpr double kSlowestTempo = 1.0;
constexpr double kFastestTempo = 999.0;

// Any finite number passes, negative ones included; a caller that needs a range, as --tempo does,
// checks it afterwards.
double parseReal(const std::string& text, const std::string& what) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(number)) {
    throw UsageError(what + " needs a number, got '" + text + "'");
  }
  return number;
}

// Splits at the first '=': "3=0.5" gives index 3 and value 0.5, while "3=0.5=1" fails on the value
// "0.5=1" and "=0.5" on its empty index. The index is not checked against any range here.
ParameterOverride parseOverride(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    throw UsageError("--set needs INDEX=VALUE, got '" + text + "'");
  }
  return {parseWhole(text.substr(0, equals), "--set's INDEX"), parseValue(text.substr(equals + 1))};
}

// A bare name is the file in the current folder, as for any other file the
// tool is given, never a library the loader's search path finds first.
std::string asPath(const std::string& plugin) { return plugin.find('/') == std::string::npos ? "./" + plugin : plugin; }

// A cursor over the arguments. It keeps a reference, and hands out references into the same
// vector, so the vector must outlive it and stay unchanged. take() checks no bounds: call it only
// when done() is false.
class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}
  bool done() const { return next_ == arguments_.size(); }
  const std::string& take() { return arguments_[next_++]; }
  // Takes the next argument whatever it looks like, so "--song-start -2" reads -2 as the value and
  // not as an option.
  const std::string& valueOf(const std::string& option) {
    if (done()) throw UsageError(option + " needs a value");
    return take();
  }

 private:
  const std::vector<std::string>& arguments_;
  size_t next_ = 0;
};

// Runs after the whole line is read, since the action decides whether an output is needed at all.
void checkOutput(const Options& options) {
  if (options.action == Options::Action::List || options.action == Options::Action::Help) return;
  if (options.output.empty()) throw UsageError("no output file given (-o OUTPUT)");
  if (!outputFormatFor(options.output)) {
    throw UsageError("cannot tell the format of '" + options.output +
                     "': give it the extension .wav, .flac, .aif or .aiff");
  }
  if (options.action == Options::Action::WriteDefaultInput && options.input) {
    throw UsageError("--write-default-input takes no INPUT");
  }
}

}  // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
  Options options;
  Reader reader(arguments);
  bool optionsEnded = false;
  std::vector<std::string> positional;
  while (!reader.done()) {
    const std::string& argument = reader.take();
    // A lone "-" and an empty argument count as positional, as does everything after "--", a
    // second "--" included.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      positional.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      options.action = Options::Action::Help;
    } else if (argument == "--list") {
      options.action = Options::Action::List;
    } else if (argument == "--write-default-input") {
      options.action = Options::Action::WriteDefaultInput;
      options.output = reader.valueOf(argument);
    } else if (argument == "-o" || argument == "--output") {
      options.output = reader.valueOf(argument);
    } else if (argument == "--program") {
      options.program = parseWhole(reader.valueOf(argument), argument);
    } else if (argument == "--set") {
      options.overrides.push_back(parseOverride(reader.valueOf(argument)));
    } else if (argument == "--block") {
      options.block = parseWhole(reader.valueOf(argument), argument);
      if (options.block < 1 || options.block > kMaxBlock) {
        throw UsageError("block size " + std::to_string(options.block) + " is outside 1.." + std::to_string(kMaxBlock));
      }
    } else if (argument == "--song-start") {
      options.songStart = parseReal(reader.valueOf(argument), argument);
    } else if (argument == "--song-start-beats") {
      options.songStartBeats = parseReal(reader.valueOf(argument), argument);
    } else if (argument == "--tempo") {
      // Kept by reference for the message below: a second valueOf call would consume the following
      // argument.
      const std::string& text = reader.valueOf(argument);
      options.tempo = parseReal(text, argument);
      // The lower bound also keeps songOf from dividing by zero.
      if (*options.tempo < kSlowestTempo || *options.tempo > kFastestTempo) {
        throw UsageError("tempo " + text + " is outside 1..999 BPM");
      }
    } else if (argument == "--plugin") {
      options.plugin = asPath(reader.valueOf(argument));
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  // Returns before the checks below, so that --help works without an output.
  if (options.action == Options::Action::Help) return options;
  if (positional.size() > 1) throw UsageError("more than one INPUT: '" + positional[1] + "'");
  if (!positional.empty()) options.input = positional.front();
  // Tested here because checkOutput returns early for a listing.
  if (options.action == Options::Action::List && options.input) throw UsageError("--list takes no INPUT");
  checkOutput(options);
  return options;
}

// A start of 2 seconds at the default 120 gives beat 4; a start of 8 beats at tempo 90 gives 8 *
// 60 / 90, about 5.33 seconds. If both starts are given, each is used as it stands and neither is
// converted.
std::optional<host::SongTransport> songOf(const Options& options, double rate) {
  // Asks whether an option was given, not whether it is nonzero: "--song-start 0" still yields a
  // transport.
  if (!options.songStart && !options.songStartBeats && !options.tempo) return std::nullopt;
  const double tempo = options.tempo.value_or(120.0);
  host::SongTransport song;
  song.rate = rate;
  song.tempo = tempo;
  // Must come before the beats, which are derived from it when only seconds, or only a tempo, were
  // given.
  song.seconds = options.songStart.value_or(options.songStartBeats.value_or(0.0) * 60.0 / tempo);
  song.beats = options.songStartBeats.value_or(song.seconds * tempo / 60.0);
  return song;
}

// The limits and defaults in this text (block 1..65536 and 512, tempo 1..999 and 120) are typed by
// hand: change them together with kMaxBlock, the tempo constants, songOf and the defaults in
// Options.
const char* usageText() {
  return R"(Usage: torvix-render [OPTIONS] [INPUT] -o OUTPUT
       torvix-render --list [--plugin PATH]
       torvix-render --write-default-input OUTPUT

Renders INPUT through the Torvix plug-in into OUTPUT. The plug-in is loaded
and driven as a VST 2 host drives it: sample rate and block size told, turned
on, the program and the parameter values applied, then the audio fed through
its replacing routine in blocks.

INPUT is a WAV, FLAC or AIFF file, mono or stereo (a mono file feeds both of
the plug-in's inputs; files of more channels are refused). Without INPUT the
built-in test signal is rendered: 6 seconds of stereo at 44100 Hz, a chord
sequence with noise bursts, the same on every run.

OUTPUT is stereo, as long as the input and at its sample rate. Its extension
chooses the format: .wav and .aif/.aiff hold 32-bit float samples, exactly
what the plug-in produced; .flac holds 24-bit PCM, clipped at full scale.
OUTPUT is never the input file: that is refused. A link is followed to the
file it names, which need not exist yet. A file is written beside its path
and takes the path's place only once complete, with the mode (and, where
you may give them, the owner and group) of the file it replaces; after a
failure or a signal that ends the tool, whatever was there stays as it was.
A device or a named pipe is written into: a pipe gets the file once it is
complete, held back meanwhile in TMPDIR (default /tmp).
An input that ends before the frames its header declares is an error.

Options:
  -o, --output OUTPUT   the file to write
  --program N           apply program N (0..7) first; default: keep the
                        program a new instance starts with
  --set INDEX=VALUE     set parameter INDEX to VALUE (0..1) after the program
                        (0..25 for a VST 2 library, 0..22 for a .clap, 0..21
                        for a .vst3: see --list); may be given many times,
                        applied in order. Sweep Sync (25 for VST 2, 22 for
                        CLAP) takes 0 Free, 0.5 Song, 1 Tempo
  --block FRAMES        frames per block, 1..65536 (default 512)
  --plugin PATH         the plug-in to load, a VST 2 library, a .clap module
                        or a .vst3 bundle, a bare name meaning the one in
                        the current folder (default: torvix.so beside this
                        program)
  --song-start SECONDS  play the song from SECONDS: the plug-in sees a
                        playing transport that starts there, as in a host
                        (its Sweep Sync then follows it)
  --song-start-beats BEATS
                        the same, from BEATS quarter notes
  --tempo BPM           the song's tempo, 1..999 (default 120); alone, the
                        song plays from its start
  --list                print the plug-in's programs and parameters, one per
                        line as KIND<TAB>INDEX<TAB>NAME, and exit
  --write-default-input OUTPUT
                        write the built-in test signal itself, unprocessed
  -h, --help            print this help and exit
  --                    what follows is INPUT, even when it starts with '-'

On a terminal, progress is shown on standard error for inputs of more than
2^20 frames (about 24 seconds at 44100 Hz).

Exit status: 0 done; 1 a file or the plug-in failed; 2 the command line is
wrong.
)";
}

}  // namespace torvix::render
