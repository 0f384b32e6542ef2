// The instance's whole state as one small record (see StateRecord.h), moved
// through the host's streams in whatever pieces they take.
#include <algorithm>
#include <cstring>

#include "base/HostEntry.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"
#include "formats/kit/StateRecord.h"

namespace torvix::clap {
namespace {

bool save(const clap_plugin_t* plugin, const clap_ostream_t* stream) {
  if (!stream || !stream->write) return false;
  const StateBytes bytes = encodeState(ClapPlugin::of(plugin).captureState());
  size_t written = 0;
  while (written < bytes.size()) {
    const int64_t n = stream->write(stream, bytes.data() + written, bytes.size() - written);
    if (n <= 0 || static_cast<uint64_t>(n) > bytes.size() - written) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

bool load(const clap_plugin_t* plugin, const clap_istream_t* stream) {
  if (!stream || !stream->read) return false;
  // A record, perhaps with the bypass block a VST 3 instance writes after it
  // (the bypass itself CLAP has not), and one byte more: a longer stream is
  // no record of ours.
  uint8_t bytes[kStateRecordBytes + kBypassBlockBytes + 1];
  size_t got = 0;
  while (got < sizeof bytes) {
    const int64_t n = stream->read(stream, bytes + got, sizeof bytes - got);
    if (n < 0 || static_cast<uint64_t>(n) > sizeof bytes - got) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  const size_t length = std::min(stateRecordLength(bytes, got), got);
  if (got > length && !decodeBypassBlock(bytes + length, got - length)) return false;
  const std::optional<StateRecord> record = decodeState(bytes, length);
  if (!record) return false;
  ClapPlugin& self = ClapPlugin::of(plugin);
  self.restoreState(*record);
  self.valuesChanged();
  return true;
}

}  // namespace

const clap_plugin_state_t kState = {hostEntry<&save>, hostEntry<&load>};

}  // namespace torvix::clap
