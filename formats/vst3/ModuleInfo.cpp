/*
 * Builds a JSON document by appending to strings, with indentation, commas and line ends spelled
 * out in the literals. moduleInfoJson lays out the whole and has classEntry write one object for
 * the processor and one for the controller. Text values go through quoted on the way in. Nothing
 * is kept between calls.
 */
#include "formats/vst3/ModuleInfo.h"

#include <algorithm>
#include <string_view>

#include "formats/vst3/ClassIds.h"
#include "formats/vst3/ClassInfo.h"
#include "model/ProductIdentity.h"

namespace torvix::vst3 {
namespace {

// Escapes only the quote and the backslash, so a"b becomes "a\"b". The text must hold no control
// characters, which JSON does not allow raw in a string.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string cid(const abi::UidWords& words) { return quoted(abi::toText(words).digits); }

// The parts of a sub-category text between its bars.
std::string subCategoryList(std::string_view text) {
  std::string out = "[";
  // For "Fx|Delay" start goes 0, 3, 9 and gives ["Fx", "Delay"]. The <= keeps an empty last part,
  // so an empty text gives [""].
  for (size_t start = 0; start <= text.size();) {
    const size_t bar = std::min(text.find('|', start), text.size());
    if (start > 0) out += ", ";
    out += quoted(text.substr(start, bar - start));
    start = bar + 1;
  }
  return out + "]";
}

std::string classEntry(const abi::UidWords& id, const char* category, const char* name, unsigned flags,
                       const char* subCategories) {
  std::string out = "    {\n";
  out += "      \"CID\": " + cid(id) + ",\n";
  out += "      \"Category\": " + quoted(category) + ",\n";
  out += "      \"Name\": " + quoted(name) + ",\n";
  out += "      \"Vendor\": " + quoted(product::kVendor) + ",\n";
  out += "      \"Version\": " + quoted(product::kVersionText) + ",\n";
  out += "      \"SDKVersion\": " + quoted(kSdkVersion) + ",\n";
  // A null list leaves the key out; a string_view must not be made from null.
  if (subCategories) out += "      \"Sub Categories\": " + subCategoryList(subCategories) + ",\n";
  out += "      \"Class Flags\": " + std::to_string(flags) + ",\n";
  out += "      \"Cardinality\": " + std::to_string(::vst3::kManyInstances) + "\n";
  // No comma or line end here: the caller puts the separator between entries.
  return out + "    }";
}

}  // namespace

std::string moduleInfoJson() {
  std::string out = "{\n";
  out += "  \"Name\": " + quoted(product::kName) + ",\n";
  out += "  \"Version\": " + quoted(product::kVersionText) + ",\n";
  out += "  \"Factory Info\": {\n";
  out += "    \"Vendor\": " + quoted(product::kVendor) + ",\n";
  out += "    \"URL\": " + quoted(kVendorUrl) + ",\n";
  out += "    \"E-Mail\": " + quoted(kVendorEmail) + ",\n";
  out += "    \"Flags\": {\n";
  // Fixed literals: a change to the factory's flags must be repeated here by hand.
  out += "      \"Unicode\": true,\n";
  out += "      \"Classes Discardable\": false,\n";
  out += "      \"Component Non Discardable\": false\n";
  out += "    }\n";
  out += "  },\n";
  // The processor's ID is the one hosts derive from the VST 2 build, so the
  // class replaces that plug-in under its own ID.
  out += "  \"Compatibility\": [\n";
  out += "    {\n";
  out += "      \"New\": " + cid(kProcessorClass) + ",\n";
  out += "      \"Old\": [" + cid(kProcessorClass) + "]\n";
  out += "    }\n";
  out += "  ],\n";
  out += "  \"Classes\": [\n";
  out += classEntry(kProcessorClass, ::vst3::kAudioEffectClass, product::kName, kProcessorClassFlags, kSubCategories);
  out += ",\n";
  out +=
      classEntry(kControllerClass, ::vst3::kComponentControllerClass, kControllerName, kControllerClassFlags, nullptr);
  out += "\n  ]\n";
  return out + "}\n";
}

}  // namespace torvix::vst3
