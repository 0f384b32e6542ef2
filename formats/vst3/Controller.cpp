/*
 * Keeps the controller's copy of the component state and answers the host's questions about
 * parameters and programs from it and the factory presets. setComponentState replaces the copy,
 * setParamNormalized takes a host's change without reporting it as an edit, and changeEdit and
 * pickProgram both store an editor's change and report it through handler_. Selecting another
 * program rewrites the values and only marks them as changed; reportChangedValues tells the host
 * later. showValues brings the views up to date after a state, a host's change or a picked
 * program.
 */
#include "formats/vst3/Controller.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/HostEntry.h"
#include "formats/vst3/EditorView.h"
#include "formats/vst3/ParameterIds.h"
#include "formats/vst3/Streams.h"
#include "formats/vst3/Utf16.h"
#include "model/BoundedText.h"
#include "model/Numeric.h"
#include "model/ParameterModel.h"
#include "model/Presets.h"
#include "model/ProductIdentity.h"
#include "model/UserDecimalSeparator.h"
#include "model/ValueFromText.h"

namespace torvix::vst3 {
namespace {

constexpr const char* kProgramTitle = "Program";
constexpr const char* kBypassTitle = "Bypass";
// Used both to show the bypass and to read it back, so a text this controller gave out is
// understood again.
constexpr const char* kBypassOn = "On";
constexpr const char* kBypassOff = "Off";
constexpr const char* kProgramListName = "Factory Programs";

// What a new instance holds: the factory programs, the start program's
// values, the bypass off.
ComponentState newInstanceState() {
  ComponentState state;
  for (int32_t p = 0; p < kProgramCount; ++p) {
    StateRecord::Program& program = state.record.programs[static_cast<size_t>(p)];
    copyText(program.name.data(), kPresets[static_cast<size_t>(p)].name, program.name.size());
    // Only the named slots come from the preset; the others keep what a fresh StateRecord holds.
    for (int32_t slot = 0; slot < kNamedParams; ++slot)
      program.values[static_cast<size_t>(slot)] = clampParameter(kPresets[static_cast<size_t>(p)].values[slot]);
  }
  state.record.program = static_cast<uint32_t>(kStartProgram);
  // A separate copy: later edits change these values and leave the program's stored ones alone.
  state.record.values = state.record.programs[static_cast<size_t>(kStartProgram)].values;
  return state;
}

// There is one list, so an index counts only together with its ID.
bool validProgram(abi::ProgramListID listId, abi::int32 programIndex) {
  return listId == kProgramListId && programIndex >= 0 && programIndex < kProgramCount;
}

// A slot the editor reads and edits: one with a value the host sees.
bool isEditorSlot(int32_t slot) { return slot >= 0 && isValueParameter(static_cast<abi::ParamID>(slot)); }

}  // namespace

Controller::Controller() : state_(newInstanceState()) {}

abi::tresult Controller::queryInterface(const abi::TUID interfaceId, void** obj) {
  return inPluginEnvironment([&]() -> abi::tresult {
    return queryInterfaces<abi::IEditController, abi::IPluginBase, abi::IUnitInfo, abi::IConnectionPoint>(
        this, interfaceId, obj);
  });
}

// The object deletes itself with its last reference; left is a local, so returning it afterwards
// reads no member.
abi::uint32 Controller::release() {
  return inPluginEnvironment([&]() -> abi::uint32 {
    const abi::uint32 left = refs_.drop();
    if (left == 0) delete this;
    return left;
  });
}

abi::tresult Controller::initialize(abi::FUnknown*) {
  return fromHost([&]() -> abi::tresult {
    // A second initialize is refused until terminate has run. The decimal separator is read once
    // here and then serves the text conversions in both directions.
    if (initialised_) return abi::kResultFalse;
    separator_ = userDecimalSeparator();
    initialised_ = true;
    return abi::kResultOk;
  });
}

abi::tresult Controller::terminate() {
  return inPluginEnvironment([&]() -> abi::tresult {
    // With the handler gone, edits are still stored but no longer reported, since each use checks
    // handler_ first. state_ is kept, and initialize may follow again.
    handler_.reset();
    dropPeer();
    initialised_ = false;
    return abi::kResultOk;
  });
}

// The processor's own bytes (or the VST 2 data a host moved onto it): the
// values follow, nothing goes back to the host. Refused bytes leave every
// value as it was.
abi::tresult Controller::setComponentState(abi::IBStream* stream) {
  return fromHost([&]() -> abi::tresult {
    const std::optional<std::vector<uint8_t>> bytes = readStream(stream, kComponentStateReadLimit);
    if (!bytes) return abi::kResultFalse;
    // Decoded into a copy that starts from the present state, because a VST 2 program file
    // replaces only part of it. state_ takes the copy over only on success.
    ComponentState state = state_;
    if (!decodeComponentState(bytes->data(), bytes->size(), state)) return abi::kResultFalse;
    state_ = state;
    showValues();
    return abi::kResultOk;
  });
}

// The controller keeps nothing of its own: everything is in the component
// state. Whatever a host hands back is accepted and ignored.
abi::tresult Controller::setState(abi::IBStream*) {
  return fromHost([&]() -> abi::tresult { return abi::kResultOk; });
}

abi::tresult Controller::getState(abi::IBStream*) {
  return fromHost([&]() -> abi::tresult { return abi::kResultOk; });
}

abi::int32 Controller::getParameterCount() {
  return fromHost([&]() -> abi::int32 { return kParameterCount; });
}

// For the named parameters index and ID are the same number; the others have IDs of their own, so
// an index must not be used as an ID elsewhere.
abi::tresult Controller::getParameterInfo(abi::int32 paramIndex, abi::ParameterInfo* info) {
  return fromHost([&]() -> abi::tresult {
    if (!info || paramIndex < 0 || paramIndex >= kParameterCount) return abi::kInvalidArgument;
    *info = {};
    info->unitId = abi::kRootUnitId;
    const char* title = nullptr;
    if (paramIndex < kNamedParams) {
      info->id = static_cast<abi::ParamID>(paramIndex);
      title = kParameterModel[paramIndex].hostName;
      // Zero steps means a continuous parameter to VST 3.
      info->stepCount = 0;
      info->defaultNormalizedValue = parameterDefault(paramIndex);
      info->flags = abi::kParamCanAutomate;
    } else if (paramIndex == kSweepSyncIndex) {
      info->id = static_cast<abi::ParamID>(ParamSweepSync);
      title = parameterHostName(ParamSweepSync);
      // VST 3 counts the steps between values, not the values: three modes would make two steps.
      info->stepCount = kSweepSyncModes - 1;
      info->defaultNormalizedValue = parameterDefault(ParamSweepSync);
      info->flags = abi::kParamCanAutomate | abi::kParamIsList;
    } else if (paramIndex == kNamedParams) {
      // Not automatable: a program change sets every other parameter, and no
      // automated parameter may drive other automated ones.
      info->id = kProgramParamId;
      title = kProgramTitle;
      info->stepCount = kProgramSteps;
      info->defaultNormalizedValue = programToNormalized(kStartProgram);
      info->flags = abi::kParamIsProgramChange | abi::kParamIsList;
    } else {
      // What remains is the bypass: one step, so two states, and off by default. kParamIsBypass
      // lets a host tie it to its own bypass control.
      info->id = kBypassParamId;
      title = kBypassTitle;
      info->stepCount = 1;
      info->defaultNormalizedValue = 0.0;
      info->flags = abi::kParamCanAutomate | abi::kParamIsBypass;
    }
    toUtf16(title, info->title, abi::kString128Units);
    toUtf16(title, info->shortTitle, abi::kString128Units);
    return abi::kResultOk;
  });
}

abi::tresult Controller::getParamStringByValue(abi::ParamID id, abi::ParamValue valueNormalized,
                                               abi::String128 string) {
  return fromHost([&]() -> abi::tresult {
    // NaN and infinities are refused before they reach a conversion to a program index or a text.
    if (!string || !std::isfinite(valueNormalized)) return abi::kInvalidArgument;
    if (isValueParameter(id)) {
      char text[64];
      // The value as the parameter would store it: clamped, single precision.
      parameterValueText(static_cast<int32_t>(id), clampParameter(static_cast<float>(valueNormalized)), text,
                         sizeof text, separator_, sweepSync());
      toUtf16(text, string, abi::kString128Units);
    } else if (id == kProgramParamId) {
      // The program's factory name, which getParamValueByString looks up again.
      toUtf16(kPresets[static_cast<size_t>(programFromNormalized(valueNormalized))].name, string, abi::kString128Units);
    } else if (id == kBypassParamId) {
      toUtf16(bypassFromNormalized(valueNormalized) ? kBypassOn : kBypassOff, string, abi::kString128Units);
    } else {
      return abi::kInvalidArgument;
    }
    return abi::kResultOk;
  });
}

// The result is written only on success. A text that does not fit a known parameter gives
// kResultFalse, an unknown ID or a null pointer kInvalidArgument.
abi::tresult Controller::getParamValueByString(abi::ParamID id, abi::TChar* string, abi::ParamValue* valueNormalized) {
  return fromHost([&]() -> abi::tresult {
    if (!string || !valueNormalized) return abi::kInvalidArgument;
    const std::string text = fromUtf16(string, abi::kString128Units);
    if (isValueParameter(id)) {
      float value = 0.0f;
      // Takes the same separator and sync mode as getParamStringByValue, so both directions agree
      // on how a value is written.
      if (!parameterValueFromText(static_cast<int32_t>(id), text, separator_, value, sweepSync()))
        return abi::kResultFalse;
      *valueNormalized = value;
      return abi::kResultOk;
    }
    if (id == kProgramParamId) {
      // The name must match exactly, case included; were two programs named alike, the first would
      // be found.
      for (int32_t p = 0; p < kProgramCount; ++p)
        if (text == kPresets[static_cast<size_t>(p)].name) {
          *valueNormalized = programToNormalized(p);
          return abi::kResultOk;
        }
      return abi::kResultFalse;
    }
    if (id == kBypassParamId) {
      if (text != kBypassOn && text != kBypassOff) return abi::kResultFalse;
      *valueNormalized = text == kBypassOn ? 1.0 : 0.0;
      return abi::kResultOk;
    }
    return abi::kInvalidArgument;
  });
}

// The named parameters have no plain value but their VST 2 one; the program
// selector's is the program's index, the bypass's 0 or 1.
abi::ParamValue Controller::normalizedParamToPlain(abi::ParamID id, abi::ParamValue valueNormalized) {
  return fromHost([&]() -> abi::ParamValue {
    if (id == kProgramParamId) return programFromNormalized(valueNormalized);
    if (id == kBypassParamId) return bypassFromNormalized(valueNormalized) ? 1.0 : 0.0;
    // Other IDs, unknown ones included, get their value back unchanged.
    return valueNormalized;
  });
}

abi::ParamValue Controller::plainParamToNormalized(abi::ParamID id, abi::ParamValue plainValue) {
  return fromHost([&]() -> abi::ParamValue {
    // Rounded and clamped before the cast, so the result is an index that exists: with 15 steps,
    // 3.6 gives program 4 and 40 gives program 15.
    if (id == kProgramParamId)
      return programToNormalized(static_cast<int32_t>(std::clamp(std::round(plainValue), 0.0, 1.0 * kProgramSteps)));
    // The halfway point counts as on: 0.5 gives 1.0, 0.49 gives 0.0.
    if (id == kBypassParamId) return plainValue >= 0.5 ? 1.0 : 0.0;
    return plainValue;
  });
}

abi::ParamValue Controller::getParamNormalized(abi::ParamID id) {
  return fromHost([&]() -> abi::ParamValue {
    // The ID is used as an array index here, so isValueParameter has to pass first.
    if (isValueParameter(id)) return state_.record.values[id];
    if (id == kProgramParamId) return programToNormalized(static_cast<int32_t>(state_.record.program));
    if (id == kBypassParamId) return state_.bypass ? 1.0 : 0.0;
    // This call has no way to report an error, so an unknown ID reads as 0.
    return 0.0;
  });
}

// The host's own change (automation, its controls, a program from its
// list): taken, shown, and never reported back as an edit.
abi::tresult Controller::setParamNormalized(abi::ParamID id, abi::ParamValue value) {
  return inPluginEnvironment([&]() -> abi::tresult {
    // Stopped before anything is stored; a NaN has no place in a range and would stay in the
    // state.
    if (std::isnan(value)) return abi::kInvalidArgument;
    if (isValueParameter(id)) {
      state_.record.values[id] = clampParameter(static_cast<float>(value));
    } else if (id == kProgramParamId) {
      selectProgram(programFromNormalized(value));
    } else if (id == kBypassParamId) {
      state_.bypass = bypassFromNormalized(value);
    } else {
      return abi::kInvalidArgument;
    }
    // Reached only when a change was accepted; the early returns leave the views alone.
    showValues();
    return abi::kResultOk;
  });
}

// As the processor does at the change's frame, and as VST 2's setProgram:
// another program loads with its factory values; the current one keeps the
// values it has (so a host that sets every parameter again after restoring
// a state leaves the values it restored alone). The host hears of the new
// values later, never from inside its own setParamNormalized: a host may
// hold a lock there that its restartComponent takes again (Ardour 7 does,
// and waits on itself).
void Controller::selectProgram(int32_t program) {
  if (static_cast<uint32_t>(program) == state_.record.program) return;
  state_.record.program = static_cast<uint32_t>(program);
  // The stored program itself goes back to the factory, so a name or values that a loaded state
  // had given it are replaced.
  StateRecord::Program& stored = state_.record.programs[static_cast<size_t>(program)];
  copyText(stored.name.data(), kPresets[static_cast<size_t>(program)].name, stored.name.size());
  for (int32_t slot = 0; slot < kNamedParams; ++slot)
    stored.values[static_cast<size_t>(slot)] = clampParameter(kPresets[static_cast<size_t>(program)].values[slot]);
  // Every factory program lets the sweeps run free.
  stored.values[ParamSweepSync] = sweepSyncValue(SweepSync::Free);
  // Only slots with a value the host sees are copied; the others keep their current value.
  for (int32_t slot = 0; slot < kNumParams; ++slot) {
    if (isValueParameter(static_cast<abi::ParamID>(slot)))
      state_.record.values[static_cast<size_t>(slot)] = stored.values[static_cast<size_t>(slot)];
  }
  // Only a mark, so several program changes before the next report lead to one restart.
  valuesChangedUnreported_ = true;
}

void Controller::reportChangedValues() {
  // Without a handler the mark stays set, and the report goes out at a later call once there is
  // one.
  if (!valuesChangedUnreported_ || !handler_) return;
  // Cleared first: the host rereads every value from inside the restart.
  valuesChangedUnreported_ = false;
  handler_->restartComponent(abi::kParamValuesChanged);
}

// A pick in the editor reaches the host as one whole edit: begin, value, end. If the host answers
// performEdit with setParamNormalized, the program is already current when selectProgram runs
// below, which then returns at once. Picking the current program is reported too but keeps its
// values.
void Controller::pickProgram(int32_t program) {
  if (program < 0 || program >= kProgramCount) return;
  if (handler_) {
    handler_->beginEdit(kProgramParamId);
    handler_->performEdit(kProgramParamId, programToNormalized(program));
    handler_->endEdit(kProgramParamId);
  }
  selectProgram(program);
  showValues();
}

// views_ holds plain pointers, so a view has to leave through viewClosed before it is destroyed,
// or the next refresh would call a dead object.
void Controller::showValues() {
  for (EditorView* view : views_) view->refresh();
}

abi::tresult Controller::setComponentHandler(abi::IComponentHandler* handler) {
  return inPluginEnvironment([&]() -> abi::tresult {
    // handler_ is empty before this call and after terminate, which is why the edit methods test
    // it each time.
    handler_.reset(handler);
    return abi::kResultOk;
  });
}

abi::IPlugView* Controller::createView(abi::FIDString name) {
  return fromHost([&]() -> abi::IPlugView* {
    // Only the editor view exists; a null name or another type gets no view.
    if (!name || std::strcmp(name, abi::kEditorViewType) != 0) return nullptr;
    // The new view belongs to the caller, which releases it as VST 3 asks.
    return new EditorView(*this);
  });
}

void Controller::viewClosed(EditorView* view) {
  // remove moves the other entries forward and erase cuts the tail; a view not in the list changes
  // nothing.
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

float Controller::value(int32_t slot) const {
  // A slot the editor may not use reads as 0 instead of indexing the values.
  return isEditorSlot(slot) ? state_.record.values[static_cast<size_t>(slot)] : 0.0f;
}

// Worked out from the stored value on each call, so there is no second copy of the mode to keep in
// step.
SweepSync Controller::sweepSync() const { return sweepSyncOf(state_.record.values[ParamSweepSync]); }

void Controller::beginEdit(int32_t slot) {
  // For a slot that passes isEditorSlot the slot number is also the parameter ID.
  if (handler_ && isEditorSlot(slot)) handler_->beginEdit(static_cast<abi::ParamID>(slot));
}

void Controller::changeEdit(int32_t slot, float value) {
  if (!isEditorSlot(slot)) return;
  // The clamped value is both stored and reported, so controller and host hold the same number. It
  // is stored first, for a host that reads it back from inside performEdit.
  const float stored = clampParameter(value);
  state_.record.values[static_cast<size_t>(slot)] = stored;
  if (handler_) handler_->performEdit(static_cast<abi::ParamID>(slot), stored);
}

void Controller::endEdit(int32_t slot) {
  // Guarded like beginEdit, so a slot that could not open an edit does not close one.
  if (handler_ && isEditorSlot(slot)) handler_->endEdit(static_cast<abi::ParamID>(slot));
}

abi::int32 Controller::getUnitCount() {
  // The root unit is the only one, so index 0 is the one getUnitInfo accepts.
  return fromHost([&]() -> abi::int32 { return 1; });
}

abi::tresult Controller::getUnitInfo(abi::int32 unitIndex, abi::UnitInfo* info) {
  return fromHost([&]() -> abi::tresult {
    if (!info || unitIndex != 0) return abi::kInvalidArgument;
    *info = {};
    info->id = abi::kRootUnitId;
    info->parentUnitId = abi::kNoParentUnitId;
    toUtf16(product::kName, info->name, abi::kString128Units);
    // Ties the program list to the root unit, where getParameterInfo also puts the program
    // selector; a host finds the selector's names this way.
    info->programListId = kProgramListId;
    return abi::kResultOk;
  });
}

abi::int32 Controller::getProgramListCount() {
  return fromHost([&]() -> abi::int32 { return 1; });
}

abi::tresult Controller::getProgramListInfo(abi::int32 listIndex, abi::ProgramListInfo* info) {
  return fromHost([&]() -> abi::tresult {
    if (!info || listIndex != 0) return abi::kInvalidArgument;
    *info = {};
    info->id = kProgramListId;
    toUtf16(kProgramListName, info->name, abi::kString128Units);
    // A host asks getProgramName for indices 0 up to one less than this.
    info->programCount = kProgramCount;
    return abi::kResultOk;
  });
}

abi::tresult Controller::getProgramName(abi::ProgramListID listId, abi::int32 programIndex, abi::String128 name) {
  return fromHost([&]() -> abi::tresult {
    if (!name || !validProgram(listId, programIndex)) return abi::kInvalidArgument;
    // The factory name, even when a loaded state has given the program another.
    toUtf16(kPresets[static_cast<size_t>(programIndex)].name, name, abi::kString128Units);
    return abi::kResultOk;
  });
}

abi::tresult Controller::getProgramInfo(abi::ProgramListID, abi::int32, abi::CString, abi::String128) {
  // Programs carry no attributes beyond their name.
  return fromHost([&]() -> abi::tresult { return abi::kResultFalse; });
}

abi::tresult Controller::hasProgramPitchNames(abi::ProgramListID, abi::int32) {
  // No program names its notes, which getProgramPitchName answers in the same way.
  return fromHost([&]() -> abi::tresult { return abi::kResultFalse; });
}

abi::tresult Controller::getProgramPitchName(abi::ProgramListID, abi::int32, abi::int16, abi::String128) {
  return fromHost([&]() -> abi::tresult { return abi::kResultFalse; });
}

abi::UnitID Controller::getSelectedUnit() {
  return fromHost([&]() -> abi::UnitID { return abi::kRootUnitId; });
}

abi::tresult Controller::selectUnit(abi::UnitID) {
  // Accepted without effect: with one unit the selection cannot change.
  return fromHost([&]() -> abi::tresult { return abi::kResultOk; });
}

abi::tresult Controller::getUnitByBus(abi::int32, abi::int32, abi::int32, abi::int32, abi::UnitID*) {
  return fromHost([&]() -> abi::tresult { return abi::kResultFalse; });
}

abi::tresult Controller::setUnitProgramData(abi::int32, abi::int32, abi::IBStream*) {
  // Programs come in through setComponentState, not one by one through this call.
  return fromHost([&]() -> abi::tresult { return abi::kNotImplemented; });
}

}  // namespace torvix::vst3
