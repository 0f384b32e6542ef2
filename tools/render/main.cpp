// torvix-render: audio files through the Torvix plug-in, for a user without
// a host. Run with --help for the usage.
#include <algorithm>
#include <iostream>
#include <memory>
#include <new>

#include "tools/render/AudioFile.h"
#include "tools/render/DefaultSignal.h"
#include "tools/render/Errors.h"
#include "tools/render/Interruption.h"
#include "tools/render/Options.h"
#include "tools/render/Progress.h"
#include "tools/render/Renderer.h"
#include "tools/render/Session.h"

namespace torvix::render {
namespace {

// Listing opens no audio source, yet a Session needs a sample rate to be created, so this one
// stands in.
constexpr int kDefaultListRate = 44100;

std::string pluginPathOf(const Options& options) { return options.plugin.value_or(defaultPluginPath()); }

void renderToFile(const Options& options) {
  std::unique_ptr<Source> source;
  if (options.input) {
    source = std::make_unique<InputFile>(*options.input);
    // Compared before the OutputFile below is created, so a refused run has not opened the input
    // for writing.
    if (isSameFile(*options.input, options.output)) {
      throw RenderError("the output '" + options.output + "' is the input file; it is never overwritten");
    }
  } else {
    source = std::make_unique<DefaultSignal>();
  }
  const auto block = static_cast<int32_t>(options.block);
  Session session(pluginPathOf(options), source->sampleRate());
  // The instance is turned on before the program and the overrides reach it. The overrides follow
  // the program inside apply, so they change single parameters of the chosen program.
  session.start(block);
  session.apply(options.program, options.overrides);
  if (const auto song = songOf(options, source->sampleRate())) session.setSong(*song);

  // Created only once the plug-in has loaded and accepted its settings: a bad path or program
  // number throws earlier and leaves no output file behind.
  OutputFile output(options.output, source->sampleRate());
  Progress progress("rendering " + options.input.value_or("the built-in signal"), source->frames());
  render(
      *source, block,
      [&session](float** inputs, float** outputs, int32_t frames) {
        session.processReplacing(inputs, outputs, frames);
      },
      output, progress);
  output.finish();
}

void writeDefaultInput(const Options& options) {
  DefaultSignal source;
  OutputFile output(options.output, source.sampleRate());
  Progress progress("writing the built-in signal", source.frames());
  // Goes through the same block loop as a real rendering, with a processor that copies both
  // channels unchanged. It copies `frames` samples and not a whole block, because the last block
  // may be shorter.
  render(
      source, static_cast<int32_t>(options.block),
      [](float** inputs, float** outputs, int32_t frames) {
        std::copy(inputs[0], inputs[0] + frames, outputs[0]);
        std::copy(inputs[1], inputs[1] + frames, outputs[1]);
      },
      output, progress);
  output.finish();
}

int run(const std::vector<std::string>& arguments) {
  const Options options = parseOptions(arguments);
  switch (options.action) {
    case Options::Action::Help:
      std::cout << usageText();
      break;
    case Options::Action::List:
      // The temporary lives until the end of the statement, so the instance is closed only after
      // list has written everything. No block is processed, so start is not called.
      Session(pluginPathOf(options), kDefaultListRate).list(std::cout);
      break;
    case Options::Action::WriteDefaultInput:
      writeDefaultInput(options);
      break;
    case Options::Action::Render:
      renderToFile(options);
      break;
  }
  return 0;
}

}  // namespace
}  // namespace torvix::render

int main(int argc, char** argv) {
  using namespace torvix::render;
  // Set up before parsing and rendering, thus before an output file can exist.
  removeOnInterruption();
  // Exit status 2 means a wrong command line and 1 a failed run; run itself answers 0.
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "torvix-render: " << error.what() << "\nTry 'torvix-render --help'.\n";
    return 2;
  } catch (const RenderError& error) {
    std::cerr << "torvix-render: " << error.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "torvix-render: out of memory\n";
    return 1;
  }
}
