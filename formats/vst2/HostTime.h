// The VST 2 host's transport, as the core takes it.
#pragma once

#include "engine/Transport.h"
#include "formats/vst2/AEffect.h"

namespace torvix {

// What the plug-in asks audioMasterGetTime to make valid.
inline constexpr vst2::int32 kWantedTime = vst2::kVstPpqPosValid | vst2::kVstTempoValid;

// The block's transport from the host's record; the song position in
// seconds is the sample position at the host's rate, the beats and the
// tempo only where their flags say so. [audio-thread]
Transport transportOf(const vst2::VstTimeInfo& time);

}  // namespace torvix
