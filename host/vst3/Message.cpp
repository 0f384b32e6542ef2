/*
 * Stores and returns typed attributes by ID. Each setter replaces whatever the ID held, even a
 * value of another type, and each getter goes through find(), which yields a value only when the
 * stored type is the one asked for. No conversion takes place: an ID set with setInt gives
 * kResultFalse from getFloat.
 */
#include "host/vst3/Message.h"

#include <cstring>

namespace torvix::host {

// Null for a null ID, an unknown one or one holding another type. The result points into values_,
// so it lasts only until that ID is set again or the list goes.
template <typename T>
const T* AttributeList::find(vst3::AttrID id) const {
  if (!id) return nullptr;
  const auto found = values_.find(id);
  return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

vst3::tresult VST3_API AttributeList::setInt(vst3::AttrID id, vst3::int64 value) {
  if (!id) return vst3::kInvalidArgument;
  values_[id] = value;
  return vst3::kResultOk;
}

vst3::tresult VST3_API AttributeList::getInt(vst3::AttrID id, vst3::int64* value) {
  const auto* found = find<vst3::int64>(id);
  if (!found || !value) return vst3::kResultFalse;
  *value = *found;
  return vst3::kResultOk;
}

vst3::tresult VST3_API AttributeList::setFloat(vst3::AttrID id, double value) {
  if (!id) return vst3::kInvalidArgument;
  values_[id] = value;
  return vst3::kResultOk;
}

vst3::tresult VST3_API AttributeList::getFloat(vst3::AttrID id, double* value) {
  const auto* found = find<double>(id);
  if (!found || !value) return vst3::kResultFalse;
  *value = *found;
  return vst3::kResultOk;
}

vst3::tresult VST3_API AttributeList::setString(vst3::AttrID id, const vst3::TChar* string) {
  if (!id || !string) return vst3::kInvalidArgument;
  values_[id] = std::u16string(string);
  return vst3::kResultOk;
}

vst3::tresult VST3_API AttributeList::getString(vst3::AttrID id, vst3::TChar* string, vst3::uint32 sizeInBytes) {
  const auto* found = find<std::u16string>(id);
  // The size comes in bytes, the text in 16-bit units. 8 bytes make 4 units, so at most 3
  // characters are copied and the terminator takes the last; longer text is cut and still reported
  // as kResultOk.
  const size_t units = sizeInBytes / sizeof(vst3::TChar);
  if (!found || !string || units == 0) return vst3::kResultFalse;
  const size_t length = found->size() < units - 1 ? found->size() : units - 1;
  memcpy(string, found->data(), length * sizeof(vst3::TChar));
  string[length] = 0;
  return vst3::kResultOk;
}

vst3::tresult VST3_API AttributeList::setBinary(vst3::AttrID id, const void* data, vst3::uint32 sizeInBytes) {
  if (!id || (!data && sizeInBytes > 0)) return vst3::kInvalidArgument;
  const auto* bytes = static_cast<const uint8_t*>(data);
  values_[id] = std::vector<uint8_t>(bytes, bytes + sizeInBytes);
  return vst3::kResultOk;
}

// Hands out a pointer to the stored bytes, not a copy. It stays valid while the list lives and
// until the same ID is set again; setting other IDs does not move it.
vst3::tresult VST3_API AttributeList::getBinary(vst3::AttrID id, const void** data, vst3::uint32* sizeInBytes) {
  const auto* found = find<std::vector<uint8_t>>(id);
  if (!found || !data || !sizeInBytes) return vst3::kResultFalse;
  *data = found->data();
  *sizeInBytes = static_cast<vst3::uint32>(found->size());
  return vst3::kResultOk;
}

}  // namespace torvix::host
