// The edit controller class: the parameters a host shows and automates, their
// texts, the factory programs as a program list, the editor's views, and the
// connection point hosts insist on. It keeps its own copy of the component
// state, taken from setComponentState and kept up by the host's and the
// editor's changes; it never reaches into the processor. [main-thread]
#pragma once

#include <vector>

#include "base/HostEntry.h"
#include "editor/ParameterLink.h"
#include "formats/vst3/ComponentState.h"
#include "formats/vst3/ConnectionPoint.h"
#include "formats/vst3/Object.h"
#include "formats/vst3/abi/Controller.h"
#include "formats/vst3/abi/Message.h"
#include "formats/vst3/abi/Units.h"
#include "model/SweepSync.h"

namespace torvix::vst3 {

class EditorView;

class Controller final : public abi::IEditController,
                         public abi::IUnitInfo,
                         public ConnectionPoint,
                         private ParameterLink {
 public:
  Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // FUnknown
  abi::tresult VST3_API queryInterface(const abi::TUID interfaceId, void** obj) override;
  abi::uint32 VST3_API addRef() override { return refs_.add(); }
  abi::uint32 VST3_API release() override;

  // IPluginBase
  abi::tresult VST3_API initialize(abi::FUnknown* context) override;
  abi::tresult VST3_API terminate() override;

  // IEditController
  abi::tresult VST3_API setComponentState(abi::IBStream* state) override;
  abi::tresult VST3_API setState(abi::IBStream* state) override;
  abi::tresult VST3_API getState(abi::IBStream* state) override;
  abi::int32 VST3_API getParameterCount() override;
  abi::tresult VST3_API getParameterInfo(abi::int32 paramIndex, abi::ParameterInfo* info) override;
  abi::tresult VST3_API getParamStringByValue(abi::ParamID id, abi::ParamValue valueNormalized,
                                              abi::String128 string) override;
  abi::tresult VST3_API getParamValueByString(abi::ParamID id, abi::TChar* string,
                                              abi::ParamValue* valueNormalized) override;
  abi::ParamValue VST3_API normalizedParamToPlain(abi::ParamID id, abi::ParamValue valueNormalized) override;
  abi::ParamValue VST3_API plainParamToNormalized(abi::ParamID id, abi::ParamValue plainValue) override;
  abi::ParamValue VST3_API getParamNormalized(abi::ParamID id) override;
  abi::tresult VST3_API setParamNormalized(abi::ParamID id, abi::ParamValue value) override;
  abi::tresult VST3_API setComponentHandler(abi::IComponentHandler* handler) override;
  abi::IPlugView* VST3_API createView(abi::FIDString name) override;

  // IUnitInfo: one root unit holding the factory programs' list.
  abi::int32 VST3_API getUnitCount() override;
  abi::tresult VST3_API getUnitInfo(abi::int32 unitIndex, abi::UnitInfo* info) override;
  abi::int32 VST3_API getProgramListCount() override;
  abi::tresult VST3_API getProgramListInfo(abi::int32 listIndex, abi::ProgramListInfo* info) override;
  abi::tresult VST3_API getProgramName(abi::ProgramListID listId, abi::int32 programIndex,
                                       abi::String128 name) override;
  abi::tresult VST3_API getProgramInfo(abi::ProgramListID listId, abi::int32 programIndex, abi::CString attributeId,
                                       abi::String128 attributeValue) override;
  abi::tresult VST3_API hasProgramPitchNames(abi::ProgramListID listId, abi::int32 programIndex) override;
  abi::tresult VST3_API getProgramPitchName(abi::ProgramListID listId, abi::int32 programIndex, abi::int16 midiPitch,
                                            abi::String128 name) override;
  abi::UnitID VST3_API getSelectedUnit() override;
  abi::tresult VST3_API selectUnit(abi::UnitID id) override;
  abi::tresult VST3_API getUnitByBus(abi::int32 type, abi::int32 dir, abi::int32 busIndex, abi::int32 channel,
                                     abi::UnitID* unitId) override;
  abi::tresult VST3_API setUnitProgramData(abi::int32 listOrUnitId, abi::int32 programIndex,
                                           abi::IBStream* data) override;

  // The editor's link to the parameters, and the views that show them.
  ParameterLink& link() { return *this; }
  // The editor's menu: the program the controller is on, and a program
  // picked there, which goes to the host as a gesture of the program-change
  // parameter and takes effect here as the host's own change does.
  int32_t currentProgram() const { return static_cast<int32_t>(state_.record.program); }
  void pickProgram(int32_t program);
  void viewOpened(EditorView* view) { views_.push_back(view); }
  void viewClosed(EditorView* view);
  // Tells the host of the values a program change set, if it has not heard
  // yet: at a moment the host is not inside a call of its own to the
  // controller (the open editor's timer), or at the start of its next one.
  void reportChangedValues();

 private:
  // The mode the record's Sweep Sync value stands for: the speeds' texts
  // follow it.
  SweepSync sweepSync() const;
  ~Controller() override = default;

  // ParameterLink: the editor's gestures go to the host as they happen.
  float value(int32_t slot) const override;
  void beginEdit(int32_t slot) override;
  void changeEdit(int32_t slot, float value) override;
  void endEdit(int32_t slot) override;

  // A host's call to the controller: the host first hears of values it
  // has not been told of.
  template <typename Callable>
  decltype(auto) fromHost(Callable&& callable) {
    return inPluginEnvironment([&]() -> decltype(auto) {
      reportChangedValues();
      return callable();
    });
  }

  void showValues();
  void selectProgram(int32_t program);

  ReferenceCount refs_;
  bool initialised_ = false;
  char separator_ = '.';
  ComponentState state_;
  HostReference<abi::IComponentHandler> handler_;
  bool valuesChangedUnreported_ = false;
  std::vector<EditorView*> views_;
};

}  // namespace torvix::vst3
