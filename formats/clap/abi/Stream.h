// Byte streams for state: transfers may be partial, 0 is the end, -1 an error.
#pragma once

#include "formats/clap/abi/Base.h"

extern "C" {

typedef struct clap_istream {
  void* ctx;
  int64_t(CLAP_ABI* read)(const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream {
  void* ctx;
  int64_t(CLAP_ABI* write)(const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

}  // extern "C"

CLAP_CHECK_SIZE(clap_istream_t, 16, 8, 8);
CLAP_CHECK_SIZE(clap_ostream_t, 16, 8, 8);
