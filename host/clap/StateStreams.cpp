/*
 * Keeps plug-in state in a byte vector behind CLAP stream callbacks. A save or load builds a
 * cursor on the stack, passes it as the stream's ctx, and the plug-in then calls back until it is
 * done.
 */
#include "host/clap/StateStreams.h"

#include <algorithm>
#include <cstring>

namespace torvix::host {
namespace {

struct ByteReader {
  const std::vector<uint8_t>* bytes;
  size_t position;
  size_t chunk;
};

// Gives the smallest of the request, the chunk and what is left: 10 bytes with a chunk of 4 come
// as 4, 4, 2, then 0 for the end.
int64_t CLAP_ABI readBytes(const clap_istream_t* stream, void* buffer, uint64_t size) {
  auto& reader = *static_cast<ByteReader*>(stream->ctx);
  const size_t n =
      static_cast<size_t>(std::min<uint64_t>({size, reader.chunk, reader.bytes->size() - reader.position}));
  if (n > 0) std::memcpy(buffer, reader.bytes->data() + reader.position, n);
  reader.position += n;
  return static_cast<int64_t>(n);
}

struct ByteWriter {
  std::vector<uint8_t>* bytes;
  size_t chunk;
};

int64_t CLAP_ABI writeBytes(const clap_ostream_t* stream, const void* buffer, uint64_t size) {
  auto& writer = *static_cast<ByteWriter*>(stream->ctx);
  const size_t n = static_cast<size_t>(std::min<uint64_t>(size, writer.chunk));
  const auto* from = static_cast<const uint8_t*>(buffer);
  writer.bytes->insert(writer.bytes->end(), from, from + n);
  return static_cast<int64_t>(n);
}

}  // namespace

bool saveStateInto(const clap_plugin_t* plugin, const clap_plugin_state_t& state, std::vector<uint8_t>& bytes,
                   size_t chunk) {
  // A chunk of 0 becomes 1, as a stream that moves nothing would never finish. New bytes go after
  // those already in the vector.
  ByteWriter writer{&bytes, std::max<size_t>(chunk, 1)};
  const clap_ostream_t stream{&writer, &writeBytes};
  return state.save(plugin, &stream);
}

bool loadStateFrom(const clap_plugin_t* plugin, const clap_plugin_state_t& state, const std::vector<uint8_t>& bytes,
                   size_t chunk) {
  ByteReader reader{&bytes, 0, std::max<size_t>(chunk, 1)};
  const clap_istream_t stream{&reader, &readBytes};
  return state.load(plugin, &stream);
}

}  // namespace torvix::host
