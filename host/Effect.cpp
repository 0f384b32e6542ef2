/*
 * Picks the plug-in format from the path's ending alone: .clap goes to ClapEffect, anything else
 * to Vst2Effect.
 */
#include "host/Effect.h"

#include "host/clap/ClapEffect.h"
#include "host/vst2/Vst2Effect.h"

namespace torvix::host {

// The match is exact, so "a.CLAP" or a trailing slash counts as VST 2.
bool isClapPath(const std::string& path) {
  static const std::string suffix = ".clap";
  return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::unique_ptr<Effect> Effect::load(const std::string& path, float sampleRate, std::string& error) {
  return isClapPath(path) ? ClapEffect::load(path, sampleRate, error) : Vst2Effect::load(path, sampleRate, error);
}

}  // namespace torvix::host
