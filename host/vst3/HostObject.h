// Reference counting on either side of the VST 3 interface: an owning pointer
// for what the plug-in hands out, and the base of every object the host
// makes, which answers queryInterface for the interfaces it lists.
#pragma once

#include <atomic>
#include <utility>

#include "formats/vst3/abi/Base.h"

namespace torvix::host {

// Holds one reference; releases it when it goes or is replaced.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over the reference a creating or querying call handed out.
  static ComPtr adopt(T* raw) {
    ComPtr p;
    p.raw_ = raw;
    return p;
  }
  // Adds a reference of its own to a borrowed pointer.
  static ComPtr share(T* raw) {
    if (raw) raw->addRef();
    return adopt(raw);
  }
  ComPtr(const ComPtr& other) : raw_(other.raw_) {
    if (raw_) raw_->addRef();
  }
  ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(raw_, other.raw_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (T* old = std::exchange(raw_, nullptr)) old->release();
  }
  T* get() const { return raw_; }
  T* operator->() const { return raw_; }
  T& operator*() const { return *raw_; }
  explicit operator bool() const { return raw_ != nullptr; }

  // queryInterface on this object for U; empty when it does not answer.
  template <typename U>
  ComPtr<U> query() const {
    void* obj = nullptr;
    if (!raw_ || raw_->queryInterface(U::iid.bytes, &obj) != vst3::kResultOk || !obj) return {};
    return ComPtr<U>::adopt(static_cast<U*>(obj));
  }

 private:
  T* raw_ = nullptr;
};

template <typename U, typename T>
ComPtr<U> queryInterface(T* raw) {
  return ComPtr<T>::share(raw).template query<U>();
}

// A host object with a real count, starting at 1, answering FUnknown and
// each of Interfaces (the first of them is its FUnknown identity).
template <typename... Interfaces>
class HostObject : public Interfaces... {
 public:
  vst3::tresult VST3_API queryInterface(const vst3::TUID queried, void** obj) override {
    if (!obj) return vst3::kInvalidArgument;
    *obj = nullptr;
    if (vst3::FUnknown::iid.matches(queried)) *obj = identity();
    ((*obj == nullptr && Interfaces::iid.matches(queried) ? (*obj = static_cast<Interfaces*>(this)) : nullptr), ...);
    if (!*obj) return vst3::kNoInterface;
    addRef();
    return vst3::kResultOk;
  }
  vst3::uint32 VST3_API addRef() override { return ++count_; }
  vst3::uint32 VST3_API release() override {
    const vst3::uint32 left = --count_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  HostObject() = default;
  virtual ~HostObject() = default;

 private:
  template <typename First, typename...>
  struct FirstOf {
    using Type = First;
  };
  vst3::FUnknown* identity() { return static_cast<typename FirstOf<Interfaces...>::Type*>(this); }

  std::atomic<vst3::uint32> count_{1};
};

// A new host object with its first reference held.
template <typename T, typename... Args>
ComPtr<T> makeHostObject(Args&&... args) {
  return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace torvix::host
