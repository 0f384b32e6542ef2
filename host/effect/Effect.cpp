/*
 * Picks the plug-in format from the end of the path and hands loading to that format's class.
 */
#include "host/effect/Effect.h"

#include "host/effect/ClapEffect.h"
#include "host/effect/Vst2Effect.h"
#include "host/effect/Vst3Effect.h"

namespace torvix::host {

// The size test comes first, since the subtraction would wrap round for a path shorter than the
// suffix. Case matters: ".CLAP" does not match.
bool isClapPath(const std::string& path) {
  static const std::string suffix = ".clap";
  return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "Synth.vst3/" is trimmed to "Synth.vst3" and matches; a lone "/" is left as it is.
bool isVst3Path(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
  static const std::string suffix = ".vst3";
  return trimmed.size() >= suffix.size() && trimmed.compare(trimmed.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::unique_ptr<Effect> Effect::load(const std::string& path, float sampleRate, std::string& error) {
  if (isClapPath(path)) return ClapEffect::load(path, sampleRate, error);
  if (isVst3Path(path)) return Vst3Effect::load(path, sampleRate, error);
  return Vst2Effect::load(path, sampleRate, error);
}

}  // namespace torvix::host
