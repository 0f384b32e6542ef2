/*
 * Maps every URI once in the constructor, so that read() has only integers to compare on the audio
 * thread. read() checks the atom's type and size, then the object type, picks out the properties
 * it needs and widens each number to double. The result is built in a local Transport and copied
 * out last, so the caller's stays whole when an atom is refused.
 */
#include "formats/lv2/TimePosition.h"

#include <lv2/atom/util.h>
#include <lv2/time/time.h>

#include <cmath>

namespace torvix::lv2 {

TimePosition::TimePosition(const LV2_URID_Map* map) {
  if (!map || !map->map) return;
  const auto id = [map](const char* uri) { return map->map(map->handle, uri); };
  object_ = id(LV2_ATOM__Object);
  blank_ = id(LV2_ATOM__Blank);
  position_ = id(LV2_TIME__Position);
  float_ = id(LV2_ATOM__Float);
  double_ = id(LV2_ATOM__Double);
  int_ = id(LV2_ATOM__Int);
  long_ = id(LV2_ATOM__Long);
  frame_ = id(LV2_TIME__frame);
  speed_ = id(LV2_TIME__speed);
  tempo_ = id(LV2_TIME__beatsPerMinute);
  bar_ = id(LV2_TIME__bar);
  barBeat_ = id(LV2_TIME__barBeat);
  beatsPerBar_ = id(LV2_TIME__beatsPerBar);
  beatUnit_ = id(LV2_TIME__beatUnit);
  mapped_ = true;
}

bool TimePosition::read(const LV2_Atom& atom, double rate, Transport& transport) const {
  if (!mapped_ || (atom.type != object_ && atom.type != blank_) || atom.size < sizeof(LV2_Atom_Object_Body))
    return false;
  const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
  if (object.body.otype != position_) return false;
  const LV2_Atom *frame = nullptr, *speed = nullptr, *tempo = nullptr, *bar = nullptr, *barBeat = nullptr,
                 *beatsPerBar = nullptr, *beatUnit = nullptr;
  // Properties the object lacks leave their pointers as they were, hence the null start; the final
  // 0 ends the argument list.
  lv2_atom_object_get(&object, frame_, &frame, speed_, &speed, tempo_, &tempo, bar_, &bar, barBeat_, &barBeat,
                      beatsPerBar_, &beatsPerBar, beatUnit_, &beatUnit, 0);
  // Any of the four number types a host may use; NaN for anything else.
  const auto number = [this](const LV2_Atom* value) {
    if (!value) return std::nan("");
    if (value->type == float_ && value->size >= sizeof(float))
      return static_cast<double>(reinterpret_cast<const LV2_Atom_Float*>(value)->body);
    if (value->type == double_ && value->size >= sizeof(double))
      return reinterpret_cast<const LV2_Atom_Double*>(value)->body;
    if (value->type == int_ && value->size >= sizeof(int32_t))
      return static_cast<double>(reinterpret_cast<const LV2_Atom_Int*>(value)->body);
    if (value->type == long_ && value->size >= sizeof(int64_t))
      return static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(value)->body);
    return std::nan("");
  };
  const double unit = beatUnit ? number(beatUnit) : 4.0;
  // In 6/8 the beat unit is 8, so a beat is 0.5 quarter notes: bar 2, beat 3 gives (2 * 6 + 3) *
  // 0.5 = 7.5, and 120 beats per minute become a tempo of 60.
  const double quarterNotesPerBeat = 4.0 / unit;
  Transport result;
  // A missing speed is NaN, which compares false and so reads as stopped, as does a negative
  // speed.
  result.playing = number(speed) > 0.0;
  result.frameRate = rate;
  result.hasSeconds = frame != nullptr;
  result.seconds = number(frame) / rate;
  result.hasBeats = bar && barBeat && beatsPerBar;
  result.beats = (number(bar) * number(beatsPerBar) + number(barBeat)) * quarterNotesPerBeat;
  result.hasTempo = tempo != nullptr;
  result.tempo = number(tempo) * quarterNotesPerBeat;
  transport = result;
  return true;
}

}  // namespace torvix::lv2
