// The messages a host makes for a plug-in's processor and controller to talk
// through: an ID and a list of typed attributes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "formats/vst3/abi/Message.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

// Attributes of four types under string IDs, in one map, so an ID holds one value of one type at a
// time.
class AttributeList final : public HostObject<vst3::IAttributeList> {
 public:
  vst3::tresult VST3_API setInt(vst3::AttrID id, vst3::int64 value) override;
  vst3::tresult VST3_API getInt(vst3::AttrID id, vst3::int64* value) override;
  vst3::tresult VST3_API setFloat(vst3::AttrID id, double value) override;
  vst3::tresult VST3_API getFloat(vst3::AttrID id, double* value) override;
  vst3::tresult VST3_API setString(vst3::AttrID id, const vst3::TChar* string) override;
  vst3::tresult VST3_API getString(vst3::AttrID id, vst3::TChar* string, vst3::uint32 sizeInBytes) override;
  vst3::tresult VST3_API setBinary(vst3::AttrID id, const void* data, vst3::uint32 sizeInBytes) override;
  vst3::tresult VST3_API getBinary(vst3::AttrID id, const void** data, vst3::uint32* sizeInBytes) override;

 private:
  using Value = std::variant<vst3::int64, double, std::u16string, std::vector<uint8_t>>;
  template <typename T>
  const T* find(vst3::AttrID id) const;

  // The keys are copies of the IDs, so a caller's ID string need not outlive the call that set it.
  std::map<std::string, Value> values_;
};

// Owns its ID text and one attribute list, which is made with the message and stays the same
// object for the message's whole life.
class Message final : public HostObject<vst3::IMessage> {
 public:
  Message() : attributes_(makeHostObject<AttributeList>()) {}

  // The pointer is into id_, so it is good only until the next setMessageID or the message's end.
  // Before any ID is set it is an empty string, not null.
  vst3::FIDString VST3_API getMessageID() override { return id_.c_str(); }
  void VST3_API setMessageID(vst3::FIDString id) override { id_ = id ? id : ""; }
  // A borrowed pointer: no reference is added, so the caller must not release it unless it has
  // added one itself.
  vst3::IAttributeList* VST3_API getAttributes() override { return attributes_.get(); }

 private:
  std::string id_;
  ComPtr<AttributeList> attributes_;
};

}  // namespace torvix::host
