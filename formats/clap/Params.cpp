// The 22 named parameters and Sweep Sync: ids are the slot numbers, values
// the VST 2 ones (0..1) but for Sweep Sync's choice of three, names the VST 2
// host names, texts from the parameter model.
#include <cmath>

#include "base/HostEntry.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"
#include "model/BoundedText.h"
#include "model/ParameterModel.h"
#include "model/Presets.h"

namespace torvix::clap {
namespace {

uint32_t paramCount(const clap_plugin_t*) { return kClapParams; }

// The index runs densely from 0 to kClapParams - 1, while the id is the slot that usedSlot maps it
// to, so the two must not be interchanged.
bool paramInfo(const clap_plugin_t*, uint32_t index, clap_param_info_t* info) {
  if (index >= kClapParams || !info) return false;
  const int32_t slot = usedSlot(static_cast<int32_t>(index));
  const bool choice = slot == ParamSweepSync;
  info->id = static_cast<clap_id>(slot);
  info->flags = CLAP_PARAM_IS_AUTOMATABLE | (choice ? CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM : 0u);
  // With no cookie handed out, a parameter is identified by its id alone.
  info->cookie = nullptr;
  copyText(info->name, parameterHostName(slot), CLAP_NAME_SIZE);
  info->module[0] = '\0';
  // The ends of the core's 0..1 range go through the same conversion as live values, so Sweep
  // Sync's different range needs no special case here.
  info->min_value = clapValue(info->id, 0.0f);
  info->max_value = clapValue(info->id, 1.0f);
  info->default_value = clapValue(info->id, parameterDefault(slot));
  return true;
}

bool paramValue(const clap_plugin_t* plugin, clap_id id, double* value) {
  // Tested before the cast, so an id that is refused never reaches the core.
  if (!isClapParam(id) || !value) return false;
  *value = clapValue(id, ClapPlugin::of(plugin).core().parameter(static_cast<int32_t>(id)));
  return true;
}

bool valueToText(const clap_plugin_t* plugin, clap_id id, double value, char* text, uint32_t capacity) {
  // NaN and infinities are turned away before the conversion to single precision.
  if (!isClapParam(id) || !text || capacity == 0 || !std::isfinite(value)) return false;
  // The value as the parameter would store it: single precision (the core
  // clamps).
  ClapPlugin::of(plugin).core().valueText(static_cast<int32_t>(id), coreValue(id, value), text, capacity);
  return true;
}

// Parses in the core's own scale, then converts to the host's; on failure the host's value is left
// untouched.
bool textToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value) {
  float parsed = 0.0f;
  if (!isClapParam(id) || !text || !value ||
      !ClapPlugin::of(plugin).core().parameterFromText(static_cast<int32_t>(id), text, parsed))
    return false;
  *value = clapValue(id, parsed);
  return true;
}

// The host's events are applied first, in list order, and only then are the edits sent out. A null
// input list counts as empty, and the edits still go out.
void paramFlush(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out) {
  ClapPlugin& self = ClapPlugin::of(plugin);
  const uint32_t count = in ? in->size(in) : 0;
  for (uint32_t i = 0; i < count; ++i)
    if (const clap_event_header_t* event = in->get(in, i)) self.applyEvent(*event);
  self.sendEdits(out);
}

}  // namespace

const clap_plugin_params_t kParams = {hostEntry<&paramCount>,  hostEntry<&paramInfo>,   hostEntry<&paramValue>,
                                      hostEntry<&valueToText>, hostEntry<&textToValue>, hostEntry<&paramFlush>};

}  // namespace torvix::clap
