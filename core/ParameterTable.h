// One row per named parameter: everything the host interface, the sliders
// and the readout need to know about it lives here and nowhere else.
#pragma once

#include <cstdint>

#include "engine/Parameters.h"

namespace torvix {

enum class ValueFormat : uint8_t {
  Decibel40,   // -40 dB .. 0 dB (Wet, Dry)
  Decibel10,   // -10 dB .. 0 dB (Limit)
  StageCount,  // 1 .. 16
  Percent,     // phase, 0% .. 100%
  Frequency,   // sweep speed, Off or Hz/KHz
  DelayTime,   // 0 ms .. 500 ms, square law
};

struct ParameterInfo {
  const char* hostName;      // what effGetParamName copies (spelling is the product's)
  const char* sliderName;    // the editor component, matched case-insensitively
  const char* readoutLabel;  // drawn exactly, trailing blank included
  const char* caption;       // printed on the background above the slider
  ValueFormat format;
};

inline constexpr ParameterInfo kParameterTable[kNamedParams] = {
    {"Wet", "DlWet", "Wet Volume ", "Wet", ValueFormat::Decibel40},
    {"Dry", "DlDry", "Dry Volume ", "Dry", ValueFormat::Decibel40},
    {"Limit", "DlLimit", "Limit Volume ", "Limiter", ValueFormat::Decibel10},
    {"Bands", "DlBands", "Stages ", "Stages", ValueFormat::StageCount},
    {"Initial Phase Min", "HPSt1", "Initial Min Phase ", "Init Min Phase", ValueFormat::Percent},
    {"Final Phase Min", "HPSt2", "Final Min Phase ", "Final Min Phase", ValueFormat::Percent},
    {"Inital Phase Max", "HPFi1", "Initial Max Phase ", "Init Max Phase", ValueFormat::Percent},
    {"Final Phase Max", "HPFi2", "Final Max Phase ", "Final Max Phase", ValueFormat::Percent},
    {"Initial Phase Speed", "HSspeed", "Initial Phase LFO Speed ", "Init Phase Speed", ValueFormat::Frequency},
    {"Final Phase Speed", "HFspeed", "Final Phase LFO Speed ", "Final Phase Speed", ValueFormat::Frequency},
    {"Initial In Delay Min", "HD1St1", "Initial Min In Delay ", "Init Min In", ValueFormat::DelayTime},
    {"Final In Delay Min", "HD1St2", "Final Min In Delay ", "Final Min In", ValueFormat::DelayTime},
    {"Initial In Delay Max", "HD1FI1", "Initial Max In Delay ", "Init Max In", ValueFormat::DelayTime},
    {"Final In Delay Max", "HD1Fi2", "Final Max In Delay ", "Final Max In", ValueFormat::DelayTime},
    {"Initial In Delay Speed", "HD1Sp1", "Initial In Delay Speed ", "Init In Speed", ValueFormat::Frequency},
    {"Final In Delay Speed", "HD1Sp2", "Final In Delay Speed ", "Final In Speed", ValueFormat::Frequency},
    {"Initial Out Delay Min", "hd2sT1", "Initial Min Out Delay ", "Init Min Out", ValueFormat::DelayTime},
    {"Final Out Delay Min", "hd2sT2", "Final Min Out Delay ", "Final Min Out", ValueFormat::DelayTime},
    {"Initial Out Delay Max", "hd2fI1", "Initial Max Out Delay ", "Init Max Out", ValueFormat::DelayTime},
    {"Final Out Delay Max", "hd2fI2", "Final Max Out Delay ", "Final Max Out", ValueFormat::DelayTime},
    {"Initial Out Delay Speed", "hD2sP1", "Initial Out Delay Speed ", "Init Out Speed", ValueFormat::Frequency},
    {"Final Out Delay Speed", "hd2sP2", "Final Out Delay Speed ", "Final Out Speed", ValueFormat::Frequency},
};

}  // namespace torvix
