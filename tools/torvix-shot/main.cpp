// torvix-shot: loads the plug-in as a host does, applies a program, opens the
// editor in a window of its own on the current display, lets it idle until
// its timer has drawn, and writes what the window shows to a PNG file.
#include <charconv>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "formats/clap/abi/PresetDiscovery.h"
#include "host/clap/ClapEditorHost.h"
#include "host/clap/ClapPresetIndex.h"
#include "host/effect/Effect.h"
#include "host/vst2/EditorHost.h"
#include "host/vst2/Module.h"
#include "host/vst2/Plugin.h"
#include "host/vst3/Vst3EditorHost.h"
#include "host/vst3/Vst3Instance.h"
#include "host/vst3/Vst3Module.h"
#include "ui/Bitmap.h"
#include "ui/PngFile.h"

namespace torvix::shot {
namespace {

// Goes to standard output when asked for, and to standard error after the message of a usage
// error.
constexpr const char* kUsage = R"(Usage: torvix-shot --plugin PATH [--program N] [--idle-ms MS] OUTPUT.png

Opens the plug-in's editor in a window on the current X display (DISPLAY)
and writes a screenshot of that window.

  --plugin PATH   the plug-in to load: a VST 2 library, a .clap module or a
                  .vst3 bundle
  --program N     select program N (0..7) before the editor opens
  --idle-ms MS    how long the host idles the open editor before the
                  screenshot (default 300; the editor's timer runs at 25 ms)
)";

// A type of its own lets main answer a wrong command line with the usage text and status 2. It
// derives from std::runtime_error, so its handler must stand before the one for std::exception.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Without a program the run functions select none, and the editor opens on whatever the plug-in
// starts with.
struct Options {
  std::string plugin;
  std::optional<int> program;
  int idleMs = 300;
  std::string output;
};

// Accepts decimal digits that fill the whole text and fit an int. "12x" fails because parsing
// stops before the end, "" and "+5" because no number starts there, and "-1" parses but is refused
// as negative.
int wholeNumber(const std::string& option, const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0)
    throw UsageError(option + " needs a whole number, got '" + text + "'");
  return value;
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Captures `i` by reference and moves it on, so the loop does not read the value again as an
    // argument. The next argument is taken as it is, even when it starts with a dash.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      return argv[++i];
    };
    if (argument == "--plugin") {
      options.plugin = value();
    } else if (argument == "--program") {
      options.program = wholeNumber(argument, value());
    } else if (argument == "--idle-ms") {
      options.idleMs = wholeNumber(argument, value());
    } else if (!argument.empty() && argument[0] == '-') {
      throw UsageError("unknown option '" + argument + "'");
    } else if (options.output.empty()) {
      // An empty output marks that none was given yet, so a second plain argument is an error,
      // whereas a repeated option replaces its earlier value.
      options.output = argument;
    } else {
      throw UsageError("more than one OUTPUT: '" + argument + "'");
    }
  }
  if (options.plugin.empty()) throw UsageError("no plug-in given (--plugin PATH)");
  if (options.output.empty()) throw UsageError("no output file given");
  return options;
}

// Expects the screenshot's rows packed without padding: in a shot 400 pixels wide, row 2 starts at
// pixel 800. The bytes are copied unconverted, so both sides must use the same 32-bit pixel
// layout.
ui::Bitmap toBitmap(const host::Screenshot& shot) {
  ui::Bitmap picture(shot.width, shot.height);
  for (int y = 0; y < shot.height; ++y)
    std::memcpy(picture.row(y), &shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width)],
                static_cast<size_t>(shot.width) * sizeof(uint32_t));
  return picture;
}

// Checks only the upper end, since wholeNumber has already refused negatives. With a count of 8,
// program 7 passes and 8 throws.
void checkProgram(int program, int count) {
  if (program >= count)
    throw UsageError("program " + std::to_string(program) + " is outside 0.." + std::to_string(count - 1));
}

// Must run while the editor is still open, as it reads the live window. A capture without pixels
// counts as a failure, so no PNG is written for it.
void writeShot(host::ParentWindow& window, const std::string& output) {
  const host::Screenshot shot = window.capture();
  if (shot.pixels.empty()) throw std::runtime_error("the editor's window could not be read");
  ui::writePng(output, toBitmap(shot));
}

// The locals are destroyed in reverse order, on an exception too: the editor first, then the
// plug-in, and the module last. Keep the declarations in this order, so that the library outlives
// what was created from it.
void runVst2(const Options& options) {
  std::string error;
  const auto module = host::Module::load(options.plugin, error);
  if (!module) throw std::runtime_error(error);
  const auto plugin = host::Plugin::create(*module);
  if (!plugin) throw std::runtime_error("the plug-in " + options.plugin + " refused to start");
  plugin->open();
  // Selected before the editor opens, so the editor starts out with this program.
  if (options.program) {
    checkProgram(*options.program, plugin->effect().numPrograms);
    plugin->setProgram(*options.program);
  }
  host::EditorHost editor(*plugin);
  if (!editor.open(error)) throw std::runtime_error(error);
  // Gives the editor's timer time to draw; a capture right after open could miss what is drawn on
  // a tick.
  editor.run(std::chrono::milliseconds(options.idleMs));
  writeShot(*editor.parent(), options.output);
  editor.close();
}

// The programs of a CLAP module are its factory presets.
void runClap(const Options& options) {
  std::string error;
  const auto module = host::ClapModule::load(options.plugin, error);
  if (!module) throw std::runtime_error(error);
  const auto instance = host::ClapInstance::create(*module);
  // init is called only on an instance that exists; both failures give the same message.
  if (!instance || !instance->init()) throw std::runtime_error("the plug-in " + options.plugin + " refused to start");
  if (options.program) {
    const auto presets = host::indexPresets(*module, error);
    if (!presets) throw std::runtime_error(error);
    // The program number is a position in the preset index, so the index must be built before the
    // number can be checked.
    checkProgram(*options.program, static_cast<int>(presets->presets.size()));
    const std::string& key = presets->presets[static_cast<size_t>(*options.program)].loadKey;
    // A preset of this location kind lies inside the plug-in, so there is no file path to pass and
    // the load key alone names it.
    if (!instance->loadPreset(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key.c_str()))
      throw std::runtime_error("the plug-in did not load preset " + key);
  }
  host::ClapEditorHost editor(*instance);
  if (!editor.open(error)) throw std::runtime_error(error);
  editor.run(std::chrono::milliseconds(options.idleMs));
  writeShot(*editor.parent(), options.output);
  editor.close();
}

// The programs of a VST 3 module are its program list, chosen through the
// program-change parameter on the controller and, by a flush, the processor.
void runVst3(const Options& options) {
  std::string error;
  const auto module = host::Vst3Module::load(options.plugin, error);
  if (!module) throw std::runtime_error(error);
  const auto instance = host::Vst3Instance::create(*module, error);
  if (!instance) throw std::runtime_error("the plug-in " + options.plugin + " refused to start: " + error);
  if (options.program) {
    const auto selector = instance->parameterWithFlags(vst3::kParamIsProgramChange);
    const int count = static_cast<int>(instance->programs().names.size());
    // The step count is the divisor below, so a parameter without steps is refused here.
    if (!selector || selector->stepCount < 1) throw std::runtime_error("the plug-in has no program selector");
    checkProgram(*options.program, count);
    // VST 3 parameter values run from 0 to 1, with stepCount one less than the number of choices.
    // For eight programs it is 7, and program 3 becomes 3/7, about 0.43.
    const double value = static_cast<double>(*options.program) / selector->stepCount;
    instance->setValue(selector->id, value);
    auto changes = host::makeHostObject<host::ParameterChanges>();
    // The change sits at sample offset 0, and the flush delivers it without any audio being
    // processed.
    changes->add(selector->id, 0, value);
    instance->flush(*changes);
  }
  host::Vst3EditorHost editor(*instance);
  if (!editor.open(error)) throw std::runtime_error(error);
  editor.run(std::chrono::milliseconds(options.idleMs));
  writeShot(*editor.parent(), options.output);
  editor.close();
}

// The path alone decides the format. Whatever is neither CLAP nor VST 3 is tried as a VST 2
// library, so an unsuitable file is reported by that loader.
void run(const Options& options) {
  if (host::isClapPath(options.plugin))
    runClap(options);
  else if (host::isVst3Path(options.plugin))
    runVst3(options);
  else
    runVst2(options);
}

}  // namespace
}  // namespace torvix::shot

int main(int argc, char** argv) {
  using namespace torvix::shot;
  // Help counts only as the sole argument; next to others it reaches parse, which refuses it as an
  // unknown option.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  try {
    run(parse(argc, argv));
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "torvix-shot: " << e.what() << "\n\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "torvix-shot: " << e.what() << '\n';
    return 1;
  }
}
