/*
 * Answers a plug-in's questions about its host and makes the objects it asks for. Interface
 * queries go to the run loop when there is one and IRunLoop is wanted, and otherwise to
 * HostObject's own list.
 */
#include "host/vst3/HostApplication.h"

#include "formats/vst3/abi/Component.h"
#include "formats/vst3/abi/Controller.h"
#include "formats/vst3/abi/Message.h"
#include "formats/vst3/abi/Processor.h"
#include "formats/vst3/abi/Units.h"
#include "formats/vst3/abi/View.h"
#include "host/vst3/Message.h"
#include "host/vst3/Text16.h"

namespace torvix::host {

vst3::tresult VST3_API HostApplication::queryInterface(const vst3::TUID queried, void** obj) {
  // The pointer handed out belongs to the run loop object, not to this one, so its reference is
  // counted there.
  if (runLoop_ && vst3::IRunLoop::iid.matches(queried)) return runLoop_->queryInterface(queried, obj);
  return HostObject::queryInterface(queried, obj);
}

vst3::tresult VST3_API HostApplication::getName(vst3::String128 name) {
  if (!name) return vst3::kInvalidArgument;
  copyToString128(name_, name);
  return vst3::kResultOk;
}

// Only a matching pair of class and interface ID is served; any other leaves *obj null and gives
// kResultFalse. A new object starts with a count of 1, and that reference passes to the caller,
// who must release it.
vst3::tresult VST3_API HostApplication::createInstance(vst3::TUID cid, vst3::TUID interfaceId, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  *obj = nullptr;
  if (vst3::IMessage::iid.matches(cid) && vst3::IMessage::iid.matches(interfaceId)) {
    *obj = static_cast<vst3::IMessage*>(new Message);
  } else if (vst3::IAttributeList::iid.matches(cid) && vst3::IAttributeList::iid.matches(interfaceId)) {
    *obj = static_cast<vst3::IAttributeList*>(new AttributeList);
  }
  return *obj ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult VST3_API HostApplication::isPlugInterfaceSupported(const vst3::TUID queried) {
  for (const vst3::Uid& used :
       {vst3::IComponent::iid, vst3::IAudioProcessor::iid, vst3::IEditController::iid, vst3::IConnectionPoint::iid,
        vst3::IUnitInfo::iid, vst3::IProcessContextRequirements::iid, vst3::IPlugViewContentScaleSupport::iid}) {
    if (used.matches(queried)) return vst3::kResultTrue;
  }
  return vst3::kResultFalse;
}

}  // namespace torvix::host
