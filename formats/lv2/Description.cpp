#include "formats/lv2/Description.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>

#include "formats/lv2/Bundle.h"
#include "formats/lv2/PortValue.h"
#include "model/ParameterModel.h"
#include "model/Presets.h"
#include "model/ProductIdentity.h"
#include "model/SweepSync.h"

namespace torvix::lv2 {
namespace {

constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Makes a quoted Turtle string, with a backslash before quotes and backslashes. The text must be a
// single line, since this form of string cannot hold a raw line break.
std::string literal(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// The shortest decimal that reads back as the same float, always with a
// point, so that hosts parse exactly the value the VST 2 build stores.
std::string decimal(float value) {
  char text[64];
  // The float overload gives 0.1 for 0.1f, not the digits of its double, and ignores the locale's
  // decimal comma. Fixed form rules out exponents; even the smallest floats need fewer than 50
  // characters, so the buffer suffices.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  std::string number(text, result.ptr);
  // A whole value such as 1 comes out as "1", which Turtle would read as an integer; it becomes
  // "1.0".
  if (number.find('.') == std::string::npos) number += ".0";
  return number;
}

// Control port `index` (0..kUsedParams - 1) holds used parameter `index`.
std::string parameterName(int index) { return parameterHostName(usedSlot(index)); }
std::string programName(int program) { return kPresets[static_cast<size_t>(program)].name; }
// Every program lets the sweeps run free: Sweep Sync, after the named
// slots, is 0 in every one.
float presetPortValue(int program, int index) {
  const int32_t slot = usedSlot(index);
  return portValue(slot, slot < kNamedParams ? kPresets[static_cast<size_t>(program)].values[slot] : 0.0f);
}

std::string presetUri(int program) { return std::string(kPresetUriPrefix) + symbolOf(programName(program)); }

// Symbols name ports in saved sessions and URIs name presets: two equal
// ones would make a bundle that loads the wrong values, so refuse to write it.
void requireDistinct(std::string (*name)(int), int count, const char* what) {
  std::set<std::string> seen;
  for (int i = 0; i < count; ++i) {
    const std::string symbol = symbolOf(name(i));
    // An LV2 symbol may not be empty or start with a digit. Names that differ only in case or
    // punctuation collide: "Mix L" and "mix-l" both give mix_l.
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0])) || !seen.insert(symbol).second)
      throw std::runtime_error(std::string(what) + " '" + name(i) + "' gives no distinct symbol");
  }
}

// The unit and the properties hosts read to show and to drive a port as the
// readout does: rates along a logarithmic scale with their bottom named as
// the readout names it, whole stage counts, Sweep Sync's modes by name.
void controlPortUnit(std::ostream& out, int32_t slot) {
  const ParameterLaw& law = parameterRow(slot)->law;
  switch (law.kind()) {
    case ParameterLaw::Kind::Decibels:
      out << "        units:unit units:db ;\n";
      return;
    case ParameterLaw::Kind::Percent:
      out << "        units:unit units:pc ;\n";
      return;
    case ParameterLaw::Kind::DelayTime:
      out << "        units:unit units:ms ;\n";
      return;
    case ParameterLaw::Kind::SweepSpeed:
      out << "        units:unit units:hz ;\n"
          << "        lv2:portProperty pprops:logarithmic ;\n"
          << "        lv2:scalePoint [\n            rdfs:label " << literal(ParameterLaw::kOff)
          << " ;\n            rdf:value " << decimal(portValue(slot, 0.0f)) << " ;\n        ] ;\n";
      return;
    case ParameterLaw::Kind::StageCount:
      out << "        units:unit [\n            a units:Unit ;\n            rdfs:label \"stages\" ;\n"
          << "            units:symbol \"stages\" ;\n            units:render \"%d stages\" ;\n        ] ;\n"
          << "        lv2:portProperty lv2:integer ;\n";
      return;
    case ParameterLaw::Kind::SweepSync:
      // The mode's number, each named.
      out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
      for (int32_t mode = 0; mode < kSweepSyncModes; ++mode) {
        out << "        lv2:scalePoint [ rdfs:label " << literal(kSweepSyncTexts[mode]) << " ; rdf:value "
            << decimal(static_cast<float>(mode)) << " ] ;\n";
      }
      return;
  }
}

// Ends with a comma, so another port must follow; the control ports do.
void audioPort(std::ostream& out, uint32_t index, const char* direction, const char* symbol, const char* name) {
  out << "    [\n        a lv2:AudioPort , lv2:" << direction << "Port ;\n"
      << "        lv2:index " << index << " ;\n"
      << "        lv2:symbol " << literal(symbol) << " ;\n"
      << "        lv2:name " << literal(name) << " ;\n    ] ,\n";
}

}  // namespace

// Lowers letters and turns each run of other characters into one underscore, written only when a
// letter or digit follows. So "(Mod) - Rate!" gives mod_rate, with no underscore at either end,
// and a name of punctuation alone gives an empty symbol. Changing this renames ports and presets
// that sessions refer to.
std::string symbolOf(const std::string& name) {
  std::string symbol;
  bool gap = false;
  for (const char c : name) {
    // The cast matters where char is signed: a negative value is undefined for isalnum.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !symbol.empty()) symbol += '_';
      symbol += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      gap = false;
    } else {
      gap = true;
    }
  }
  return symbol;
}

std::string manifestTtl() {
  std::ostringstream out;
  out << kPrefixes;
  out << '<' << kPluginUri << ">\n    a lv2:Plugin ;\n    lv2:binary <" << kDspBinary << "> ;\n    rdfs:seeAlso <"
      << kPluginTtlFile << "> .\n\n";
  out << '<' << kUiUri << ">\n    a ui:X11UI ;\n    ui:binary <" << kUiBinary << "> ;\n    rdfs:seeAlso <"
      << kPluginTtlFile << "> .\n";
  // Hosts find presets through the manifest, so each one is listed here, with its values left to
  // the presets text.
  for (int p = 0; p < kProgramCount; ++p) {
    out << "\n<" << presetUri(p) << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << kPluginUri
        << "> ;\n    rdfs:seeAlso <" << kPresetsTtlFile << "> .\n";
  }
  return out.str();
}

std::string pluginTtl() {
  requireDistinct(parameterName, kUsedParams, "parameter");
  std::ostringstream out;
  out << kPrefixes;
  out << '<' << kPluginUri << ">\n"
      << "    a lv2:Plugin , lv2:PhaserPlugin , lv2:DelayPlugin ;\n"
      << "    doap:name " << literal(product::kName) << " ;\n"
      << "    lv2:project <" << kProjectUri << "> ;\n"
      << "    lv2:minorVersion 0 ;\n    lv2:microVersion " << product::kVersion << " ;\n"
      << "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n"
      << "    ui:ui <" << kUiUri << "> ;\n"
      << "    lv2:port\n";
  audioPort(out, kAudioInLeft, "Input", "in_1", "In 1");
  audioPort(out, kAudioInRight, "Input", "in_2", "In 2");
  audioPort(out, kAudioOutLeft, "Output", "out_1", (std::string(product::kName) + " 1").c_str());
  audioPort(out, kAudioOutRight, "Output", "out_2", (std::string(product::kName) + " 2").c_str());
  for (int i = 0; i < kUsedParams; ++i) {
    const int32_t slot = usedSlot(i);
    out << "    [\n        a lv2:ControlPort , lv2:InputPort ;\n"
        << "        lv2:index " << kFirstControlPort + static_cast<uint32_t>(i) << " ;\n"
        << "        lv2:symbol " << literal(symbolOf(parameterName(i))) << " ;\n"
        << "        lv2:name " << literal(parameterName(i)) << " ;\n"
        << "        lv2:default " << decimal(portValue(slot, parameterDefault(slot))) << " ;\n"
        << "        lv2:minimum " << decimal(portValue(slot, 0.0f)) << " ;\n"
        << "        lv2:maximum " << decimal(portValue(slot, 1.0f)) << " ;\n";
    controlPortUnit(out, slot);
    out << "    ] ,\n";
  }
  // The host's transport; read only with the host's URID map. Hosts that
  // have none (lv2apply) may leave it unconnected.
  out << "    [\n        a atom:AtomPort , lv2:InputPort ;\n"
      << "        lv2:portProperty lv2:connectionOptional ;\n"
      << "        atom:bufferType atom:Sequence ;\n        atom:supports time:Position ;\n"
      << "        lv2:index " << kTimePort << " ;\n"
      << "        lv2:symbol " << literal(kTimeSymbol) << " ;\n"
      << "        lv2:name \"Transport\" ;\n    ] .\n";
  // Hosts name the maker from the project's maintainer; a plug-in itself is
  // no doap:Project, so the validator wants the maintainer on the project.
  out << "\n<" << kProjectUri << ">\n"
      << "    a doap:Project ;\n"
      << "    doap:name " << literal(product::kName) << " ;\n"
      << "    doap:maintainer [\n        foaf:name " << literal(product::kVendor) << " ;\n    ] .\n";
  // The editor lives in the host's window and is serviced from the host's
  // thread; it has a few sizes of its own, the user's or the host's scale's
  // pick, never one the user drags.
  out << "\n<" << kUiUri << ">\n"
      << "    a ui:X11UI ;\n"
      << "    lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
      << "    lv2:optionalFeature ui:resize , ui:noUserResize , ui:touch , opts:options , urid:map ;\n"
      << "    opts:supportedOption ui:scaleFactor ;\n"
      << "    lv2:extensionData ui:idleInterface .\n";
  return out.str();
}

std::string presetsTtl() {
  requireDistinct(programName, kProgramCount, "program");
  std::ostringstream out;
  out << kPrefixes;
  for (int p = 0; p < kProgramCount; ++p) {
    out << '<' << presetUri(p) << ">\n"
        << "    a pset:Preset ;\n"
        << "    lv2:appliesTo <" << kPluginUri << "> ;\n"
        << "    rdfs:label " << literal(programName(p)) << " ;\n"
        << "    lv2:port\n";
    for (int i = 0; i < kUsedParams; ++i) {
      out << "        [ lv2:symbol " << literal(symbolOf(parameterName(i))) << " ; pset:value "
          << decimal(presetPortValue(p, i)) << " ]" << (i + 1 < kUsedParams ? " ,\n" : " .\n");
    }
    if (p + 1 < kProgramCount) out << '\n';
  }
  return out.str();
}

}  // namespace torvix::lv2
