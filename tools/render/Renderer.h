// The host's audio loop: the source in blocks, through a processor, into a file.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/render/AudioFile.h"
#include "tools/render/Progress.h"
#include "tools/render/Source.h"

namespace torvix::render {

// Turns `frames` frames of the two input channels into the two output
// channels, as a plug-in's replacing routine does.
using Processor = std::function<void(float** inputs, float** outputs, int32_t frames)>;

// Feeds the whole source in blocks of `block` frames (the last one shorter)
// and writes every processed block to `output`.
void render(Source& source, int32_t block, const Processor& process, OutputFile& output, Progress& progress);

}  // namespace torvix::render
