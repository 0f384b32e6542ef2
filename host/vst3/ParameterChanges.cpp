/*
 * Collects parameter points and serves them through the VST 3 queue interfaces. ParameterChanges
 * finds or makes the queue for a parameter, and the queue appends points to its own list. Queue
 * pointers handed out are borrowed: the ComPtr in queues_ holds the reference until clear() or the
 * end of the object.
 */
#include "host/vst3/ParameterChanges.h"

namespace torvix::host {

vst3::tresult VST3_API ParamValueQueue::getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                                                 vst3::ParamValue* value) {
  if (index < 0 || static_cast<size_t>(index) >= points_.size() || !sampleOffset || !value)
    return vst3::kInvalidArgument;
  *sampleOffset = points_[static_cast<size_t>(index)].first;
  *value = points_[static_cast<size_t>(index)].second;
  return vst3::kResultOk;
}

// Appends without sorting or merging, so the index given back is the last one, even when an
// earlier point has the same offset.
vst3::tresult VST3_API ParamValueQueue::addPoint(vst3::int32 sampleOffset, vst3::ParamValue value, vst3::int32* index) {
  points_.emplace_back(sampleOffset, value);
  if (index) *index = static_cast<vst3::int32>(points_.size() - 1);
  return vst3::kResultOk;
}

vst3::IParamValueQueue* VST3_API ParameterChanges::getParameterData(vst3::int32 index) {
  if (index < 0 || static_cast<size_t>(index) >= queues_.size()) return nullptr;
  return queues_[static_cast<size_t>(index)].get();
}

vst3::IParamValueQueue* VST3_API ParameterChanges::addParameterData(const vst3::ParamID* id, vst3::int32* index) {
  if (!id) return nullptr;
  // An ID already present gets its existing queue back, which keeps one queue per parameter.
  for (size_t i = 0; i < queues_.size(); ++i) {
    if (queues_[i]->getParameterId() == *id) {
      if (index) *index = static_cast<vst3::int32>(i);
      return queues_[i].get();
    }
  }
  queues_.push_back(makeHostObject<ParamValueQueue>(*id));
  if (index) *index = static_cast<vst3::int32>(queues_.size() - 1);
  return queues_.back().get();
}

void ParameterChanges::add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value) {
  addParameterData(&id, nullptr)->addPoint(offset, value, nullptr);
}

// Takes the point added last, not the one with the highest offset: points (0, 0.2) and (64, 0.7),
// added in that order, give 0.7. A queue without points is left out.
std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> ParameterChanges::lastValues() {
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> values;
  for (auto& queue : queues_) {
    const vst3::int32 count = queue->getPointCount();
    vst3::int32 offset = 0;
    vst3::ParamValue value = 0;
    if (count > 0 && queue->getPoint(count - 1, &offset, &value) == vst3::kResultOk)
      values.emplace_back(queue->getParameterId(), value);
  }
  return values;
}

}  // namespace torvix::host
