// The host's parameter changes for one block: a queue per parameter in the
// order they were first added, points kept as added (callers add them sorted
// by offset, as hosts must).
#pragma once

#include <utility>
#include <vector>

#include "formats/vst3/abi/ParameterChanges.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

class ParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
 public:
  explicit ParamValueQueue(vst3::ParamID id) : id_(id) {}

  vst3::ParamID VST3_API getParameterId() override { return id_; }
  vst3::int32 VST3_API getPointCount() override { return static_cast<vst3::int32>(points_.size()); }
  vst3::tresult VST3_API getPoint(vst3::int32 index, vst3::int32* sampleOffset, vst3::ParamValue* value) override;
  vst3::tresult VST3_API addPoint(vst3::int32 sampleOffset, vst3::ParamValue value, vst3::int32* index) override;

 private:
  vst3::ParamID id_;
  std::vector<std::pair<vst3::int32, vst3::ParamValue>> points_;
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
 public:
  ParameterChanges() = default;
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  vst3::int32 VST3_API getParameterCount() override { return static_cast<vst3::int32>(queues_.size()); }
  vst3::IParamValueQueue* VST3_API getParameterData(vst3::int32 index) override;
  vst3::IParamValueQueue* VST3_API addParameterData(const vst3::ParamID* id, vst3::int32* index) override;

  // One point of id at offset, in the host's own terms.
  void add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value);
  // The last value each parameter reached, in queue order.
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> lastValues();
  void clear() { queues_.clear(); }
  bool empty() const { return queues_.empty(); }

 private:
  std::vector<ComPtr<ParamValueQueue>> queues_;
};

}  // namespace torvix::host
