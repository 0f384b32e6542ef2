// What every object this plug-in hands a host shares: an atomic reference
// count (hosts call from several threads) and queryInterface over the
// interfaces the object lists.
#pragma once

#include <atomic>

#include "formats/vst3/abi/Base.h"

namespace torvix::vst3 {

namespace abi = ::vst3;

class ReferenceCount {
 public:
  // A new object starts with the reference of whoever made it.
  abi::uint32 add() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The new count; the caller deletes the object at 0.
  abi::uint32 drop() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  std::atomic<abi::uint32> count_{1};
};

// Answers `interfaceId` with `self` seen as Interface when they match: *obj
// gets one new reference.
template <class Interface, class Self>
bool answerAs(const abi::TUID interfaceId, Self* self, void** obj) {
  if (!Interface::iid.matches(interfaceId)) return false;
  *obj = static_cast<Interface*>(self);
  self->addRef();
  return true;
}

// queryInterface for a list of interfaces: the first that matches, else
// kNoInterface with *obj null. FUnknown's identity is the first interface's.
template <class First, class... Rest, class Self>
abi::tresult queryInterfaces(Self* self, const abi::TUID interfaceId, void** obj) {
  if (!obj) return abi::kInvalidArgument;
  *obj = nullptr;
  if (!interfaceId) return abi::kNoInterface;
  if (answerAs<First>(interfaceId, self, obj) || (answerAs<Rest>(interfaceId, self, obj) || ...)) return abi::kResultOk;
  if (abi::FUnknown::iid.matches(interfaceId)) {
    *obj = static_cast<abi::FUnknown*>(static_cast<First*>(self));
    self->addRef();
    return abi::kResultOk;
  }
  return abi::kNoInterface;
}

// A host object kept beyond the call that passed it: one reference of ours
// while held.
template <class Interface>
class HostReference {
 public:
  HostReference() = default;
  HostReference(const HostReference&) = delete;
  HostReference& operator=(const HostReference&) = delete;
  ~HostReference() { reset(); }

  void reset(Interface* object = nullptr) {
    if (object) object->addRef();
    if (object_) object_->release();
    object_ = object;
  }
  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  Interface* object_ = nullptr;
};

}  // namespace torvix::vst3
