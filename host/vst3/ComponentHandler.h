// The host's side of the controller's edits and restarts: records every call
// in order, and every call made off the thread the host runs the controller
// on, so that tests can check both.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/vst3/abi/Controller.h"
#include "formats/vst3/abi/Units.h"
#include "host/vst3/HostObject.h"

namespace torvix::host {

struct HandlerCall {
  enum Kind { Begin, Perform, End, Restart, Dirty, OpenEditor, StartGroup, FinishGroup, ProgramListChange };
  Kind kind;
  // The parameter, the restart flags or the program list.
  vst3::int64 id = 0;
  // The edited value, the dirty state or the program index.
  double value = 0;

  bool operator==(const HandlerCall&) const = default;
};

class ComponentHandler final
    : public HostObject<vst3::IComponentHandler, vst3::IComponentHandler2, vst3::IUnitHandler> {
 public:
  ComponentHandler() : mainThread_(std::this_thread::get_id()) {}

  vst3::tresult VST3_API beginEdit(vst3::ParamID id) override;
  vst3::tresult VST3_API performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
  vst3::tresult VST3_API endEdit(vst3::ParamID id) override;
  vst3::tresult VST3_API restartComponent(vst3::int32 flags) override;
  vst3::tresult VST3_API setDirty(vst3::TBool state) override;
  vst3::tresult VST3_API requestOpenEditor(vst3::FIDString name) override;
  vst3::tresult VST3_API startGroupEdit() override;
  vst3::tresult VST3_API finishGroupEdit() override;
  vst3::tresult VST3_API notifyUnitSelection(vst3::UnitID unitId) override;
  vst3::tresult VST3_API notifyProgramListChange(vst3::ProgramListID listId, vst3::int32 programIndex) override;

  std::vector<HandlerCall> calls() const;
  // Names of the calls that came off the main thread.
  std::vector<std::string> wrongThread() const;
  void clear();

 private:
  vst3::tresult record(HandlerCall call, const char* name);

  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::vector<HandlerCall> calls_;
  std::vector<std::string> wrongThread_;
};

}  // namespace torvix::host
