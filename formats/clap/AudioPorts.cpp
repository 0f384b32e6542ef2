// One stereo input and one stereo output, the main pair, processed in place.
#include "base/HostEntry.h"
#include "formats/clap/Extensions.h"
#include "model/BoundedText.h"

namespace torvix::clap {
namespace {

constexpr clap_id kInputPort = 0;
constexpr clap_id kOutputPort = 1;

uint32_t portCount(const clap_plugin_t*, bool) { return 1; }

bool portInfo(const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info) {
  // portCount answers 1 for either direction, so 0 is the only valid index.
  if (index != 0 || !info) return false;
  info->id = isInput ? kInputPort : kOutputPort;
  copyText(info->name, isInput ? "Input" : "Output", CLAP_NAME_SIZE);
  info->flags = CLAP_AUDIO_PORT_IS_MAIN;
  info->channel_count = 2;
  info->port_type = CLAP_PORT_STEREO;
  // Each port names the other's id (input 0 gives 1, output 1 gives 0), so a host may pass one
  // buffer for both; Engine::runChunk allows it by reading a chunk's inputs before writing its
  // outputs.
  info->in_place_pair = isInput ? kOutputPort : kInputPort;
  return true;
}

}  // namespace

const clap_plugin_audio_ports_t kAudioPorts = {hostEntry<&portCount>, hostEntry<&portInfo>};

}  // namespace torvix::clap
