// The project's own LV2 host, on Debian's lilv: finds the bundle on
// LV2_PATH as other hosts do, instantiates the DSP library, connects its
// ports and reads the presets as lilv hands them to hosts.
#pragma once

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvix::test {

class LilvHost {
 public:
  // Loads every bundle on LV2_PATH; throws when the plug-in is not there.
  LilvHost();
  ~LilvHost();
  LilvHost(const LilvHost&) = delete;
  LilvHost& operator=(const LilvHost&) = delete;

  const LilvPlugin* plugin() const { return plugin_; }
  LilvWorld* world() const { return world_; }
  LV2_URID_Map* map() { return &map_; }

  uint32_t portCount() const;
  // The index of the port with this symbol; throws when there is none.
  uint32_t portIndex(const std::string& symbol) const;
  std::string portSymbol(uint32_t index) const;
  // Port defaults, as lilv reads them from the description.
  float portDefault(uint32_t index) const;

  struct Preset {
    std::string uri;
    std::string label;
    std::map<std::string, float> values;  // by port symbol
  };
  // Every preset related to the plug-in, with the port values lilv's state
  // loader gives a host.
  std::vector<Preset> presets();

  // A new instance of the DSP library, activated; null when it refuses.
  LilvInstance* instantiate(double rate);

 private:
  static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);

  LilvWorld* world_ = nullptr;
  const LilvPlugin* plugin_ = nullptr;
  std::map<std::string, LV2_URID> uris_;
  LV2_URID_Map map_{this, mapUri};
};

// Owns an instance made by LilvHost::instantiate.
struct InstanceDeleter {
  void operator()(LilvInstance* instance) const;
};
using Instance = std::unique_ptr<LilvInstance, InstanceDeleter>;

}  // namespace torvix::test
