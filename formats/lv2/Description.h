// The bundle's Turtle files, written from the parameter model at build time,
// so that a parameter or a preset added to the model reaches LV2 hosts with
// nothing written by hand.
#pragma once

#include <string>

namespace torvix::lv2 {

// The LV2 symbol of a host name: lower case, every run of other characters
// one underscore ("Initial In Delay Min" -> "initial_in_delay_min"). Host
// names are what VST 2 hosts show and save, so they never change, and
// neither do the symbols LV2 hosts save.
std::string symbolOf(const std::string& name);

std::string manifestTtl();
// The plug-in: identity, ports, the UI.
std::string pluginTtl();
// Every program of the model as a preset.
std::string presetsTtl();

inline constexpr const char* kPluginTtlFile = "torvix.ttl";
inline constexpr const char* kPresetsTtlFile = "presets.ttl";

}  // namespace torvix::lv2
