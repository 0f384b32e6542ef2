// The 22 named parameters: ids are the slot numbers, values the VST 2 ones
// (0..1), names the VST 2 host names, texts from the parameter model.
#include <cmath>

#include "base/FloatEnvironment.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"
#include "model/BoundedText.h"
#include "model/Numeric.h"
#include "model/ParameterModel.h"
#include "model/Presets.h"

namespace torvix::clap {
namespace {

uint32_t CLAP_ABI paramCount(const clap_plugin_t*) {
  const FloatEnvironment environment;
  return kClapParams;
}

bool CLAP_ABI paramInfo(const clap_plugin_t*, uint32_t index, clap_param_info_t* info) {
  const FloatEnvironment environment;

  if (index >= kClapParams || !info) return false;
  info->id = index;
  info->flags = CLAP_PARAM_IS_AUTOMATABLE;
  info->cookie = nullptr;
  copyText(info->name, kParameterModel[index].hostName, CLAP_NAME_SIZE);
  info->module[0] = '\0';
  info->min_value = 0.0;
  info->max_value = 1.0;
  info->default_value = kPresets[kStartProgram].values[index];
  return true;
}

bool CLAP_ABI paramValue(const clap_plugin_t* plugin, clap_id id, double* value) {
  const FloatEnvironment environment;

  if (id >= kClapParams || !value) return false;
  *value = ClapPlugin::of(plugin).core().parameter(static_cast<int32_t>(id));
  return true;
}

bool CLAP_ABI valueToText(const clap_plugin_t* plugin, clap_id id, double value, char* text, uint32_t capacity) {
  const FloatEnvironment environment;
  if (id >= kClapParams || !text || capacity == 0 || !std::isfinite(value)) return false;
  // The value as the parameter would store it: clamped, single precision.
  ClapPlugin::of(plugin).core().valueText(static_cast<int32_t>(id), clampParameter(static_cast<float>(value)), text,
                                          capacity);
  return true;
}

bool CLAP_ABI textToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value) {
  const FloatEnvironment environment;
  float parsed = 0.0f;
  if (id >= kClapParams || !text || !value ||
      !ClapPlugin::of(plugin).core().parameterFromText(static_cast<int32_t>(id), text, parsed))
    return false;
  *value = parsed;
  return true;
}

void CLAP_ABI paramFlush(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out) {
  const FloatEnvironment environment;

  ClapPlugin& self = ClapPlugin::of(plugin);
  const uint32_t count = in ? in->size(in) : 0;
  for (uint32_t i = 0; i < count; ++i)
    if (const clap_event_header_t* event = in->get(in, i)) self.applyEvent(*event);
  self.sendEdits(out);
}

}  // namespace

const clap_plugin_params_t kParams = {&paramCount, &paramInfo, &paramValue, &valueToText, &textToValue, &paramFlush};

}  // namespace torvix::clap
