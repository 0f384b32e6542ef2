// The LV2 host's transport: time:Position objects on the plug-in's atom
// input, read into the form the core takes. Hosts send one when the
// transport changes (start, stop, a jump, a new tempo), not every block.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "engine/Transport.h"

namespace torvix::lv2 {

class TimePosition {
 public:
  // With the host's map; without one no object is ever read. [instantiation-thread]
  explicit TimePosition(const LV2_URID_Map* map);

  // The transport that `atom` describes, for a host running at `rate`, when
  // it is a time:Position object; false (transport untouched) otherwise.
  // The position in quarter notes is bar and beat in the bar, counted in the
  // object's own beat unit (a quarter note when it names none). [audio-thread]
  bool read(const LV2_Atom& atom, double rate, Transport& transport) const;

 private:
  bool mapped_ = false;
  LV2_URID object_ = 0, blank_ = 0, position_ = 0;
  LV2_URID float_ = 0, double_ = 0, int_ = 0, long_ = 0;
  LV2_URID frame_ = 0, speed_ = 0, tempo_ = 0, bar_ = 0, barBeat_ = 0, beatsPerBar_ = 0, beatUnit_ = 0;
};

}  // namespace torvix::lv2
