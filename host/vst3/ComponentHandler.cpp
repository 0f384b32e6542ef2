/*
 * Turns the notifications a plug-in's controller sends into HandlerCall entries in a log. Apart
 * from unit selection, the interface methods only pack their arguments and hand them, with their
 * own name, to record(), which stores the entry and compares the calling thread with the one the
 * handler was constructed on. calls() and wrongThread() read the two lists back.
 */
#include "host/vst3/ComponentHandler.h"

namespace torvix::host {

// Answers kResultOk whatever the thread, so the plug-in cannot tell from the result that it was
// noted. One lock covers both lists, which keeps wrongThread_ in the same order as calls_.
vst3::tresult ComponentHandler::record(HandlerCall call, const char* name) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(call);
  if (std::this_thread::get_id() != mainThread_) wrongThread_.emplace_back(name);
  return vst3::kResultOk;
}

vst3::tresult VST3_API ComponentHandler::beginEdit(vst3::ParamID id) {
  return record({HandlerCall::Begin, id}, "beginEdit");
}

vst3::tresult VST3_API ComponentHandler::performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) {
  return record({HandlerCall::Perform, id, valueNormalized}, "performEdit");
}

vst3::tresult VST3_API ComponentHandler::endEdit(vst3::ParamID id) { return record({HandlerCall::End, id}, "endEdit"); }

vst3::tresult VST3_API ComponentHandler::restartComponent(vst3::int32 flags) {
  return record({HandlerCall::Restart, flags}, "restartComponent");
}

vst3::tresult VST3_API ComponentHandler::setDirty(vst3::TBool state) {
  return record({HandlerCall::Dirty, 0, static_cast<double>(state)}, "setDirty");
}

// The view name is dropped: the entry says only that an editor was asked for.
vst3::tresult VST3_API ComponentHandler::requestOpenEditor(vst3::FIDString) {
  return record({HandlerCall::OpenEditor}, "requestOpenEditor");
}

vst3::tresult VST3_API ComponentHandler::startGroupEdit() {
  return record({HandlerCall::StartGroup}, "startGroupEdit");
}

vst3::tresult VST3_API ComponentHandler::finishGroupEdit() {
  return record({HandlerCall::FinishGroup}, "finishGroupEdit");
}

// Accepted without an entry, so calls() never shows a unit selection.
vst3::tresult VST3_API ComponentHandler::notifyUnitSelection(vst3::UnitID) { return vst3::kResultOk; }

vst3::tresult VST3_API ComponentHandler::notifyProgramListChange(vst3::ProgramListID listId, vst3::int32 programIndex) {
  return record({HandlerCall::ProgramListChange, listId, static_cast<double>(programIndex)}, "notifyProgramListChange");
}

// A copy made under the lock, so the caller can walk it while another thread still records.
std::vector<HandlerCall> ComponentHandler::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<std::string> ComponentHandler::wrongThread() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wrongThread_;
}

void ComponentHandler::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
  wrongThread_.clear();
}

}  // namespace torvix::host
