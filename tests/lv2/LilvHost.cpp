/*
 * Wraps a lilv world that has loaded the bundles on LV2_PATH and answers questions about one
 * plug-in in it. Ports are looked up by index or symbol, presets are read into plain maps, and
 * instances are made with the host's own URID map as their only feature. The plug-in pointer
 * belongs to the world, so it is valid only as long as the world is.
 */
#include "tests/lv2/LilvHost.h"

#include <stdexcept>

#include <lv2/presets/presets.h>

#include "formats/lv2/Bundle.h"
#include "tests/lv2/BundlePath.h"

namespace torvix::test {
namespace {

// Frees a node at the end of its scope, also when the method leaves by an exception.
struct Node {
  explicit Node(LilvNode* n) : node(n) {}
  ~Node() { lilv_node_free(node); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  LilvNode* node;
};

}  // namespace

LilvHost::LilvHost() {
  // Must come before lilv_world_load_all, which reads LV2_PATH from the environment.
  putBundleOnLv2Path();
  world_ = lilv_world_new();
  lilv_world_load_all(world_);
  const Node uri(lilv_new_uri(world_, lv2::kPluginUri));
  plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri.node);
  if (!plugin_) {
    // The destructor does not run for an object whose constructor throws, so the world is freed
    // here.
    lilv_world_free(world_);
    throw std::runtime_error("lilv does not find the plug-in on LV2_PATH");
  }
}

LilvHost::~LilvHost() { lilv_world_free(world_); }

// Gives each new URI the next number and a known one the number it already has: the first gets 1,
// the second 2, and the first asked again still 1. Counting starts at 1 because LV2 reserves 0 for
// no URID.
LV2_URID LilvHost::mapUri(LV2_URID_Map_Handle handle, const char* uri) {
  auto& uris = static_cast<LilvHost*>(handle)->uris_;
  return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
}

uint32_t LilvHost::portCount() const { return lilv_plugin_get_num_ports(plugin_); }

uint32_t LilvHost::portIndex(const std::string& symbol) const {
  const Node name(lilv_new_string(world_, symbol.c_str()));
  const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, name.node);
  if (!port) throw std::runtime_error("no port with the symbol " + symbol);
  return lilv_port_get_index(plugin_, port);
}

std::string LilvHost::portSymbol(uint32_t index) const {
  return lilv_node_as_string(lilv_port_get_symbol(plugin_, lilv_plugin_get_port_by_index(plugin_, index)));
}

float LilvHost::portDefault(uint32_t index) const {
  LilvNode* value = nullptr;
  lilv_port_get_range(plugin_, lilv_plugin_get_port_by_index(plugin_, index), &value, nullptr, nullptr);
  const Node owned(value);
  if (!value) throw std::runtime_error("port " + std::to_string(index) + " has no default");
  return lilv_node_as_float(value);
}

std::vector<LilvHost::Preset> LilvHost::presets() {
  const Node presetClass(lilv_new_uri(world_, LV2_PRESETS__Preset));
  const Node label(lilv_new_uri(world_, LILV_NS_RDFS "label"));
  LilvNodes* related = lilv_plugin_get_related(plugin_, presetClass.node);
  std::vector<Preset> list;
  LILV_FOREACH(nodes, i, related) {
    const LilvNode* node = lilv_nodes_get(related, i);
    // A preset's label and state usually sit in a file of their own that the manifest only refers
    // to, so it is loaded before either is asked for.
    lilv_world_load_resource(world_, node);
    Preset preset;
    preset.uri = lilv_node_as_uri(node);
    if (LilvNode* name = lilv_world_get(world_, node, label.node, nullptr)) {
      preset.label = lilv_node_as_string(name);
      lilv_node_free(name);
    }
    if (LilvState* state = lilv_state_new_from_world(world_, &map_, node)) {
      lilv_state_emit_port_values(
          state,
          [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t) {
            if (size == sizeof(float))
              (*static_cast<std::map<std::string, float>*>(data))[symbol] = *static_cast<const float*>(value);
          },
          &preset.values);
      lilv_state_free(state);
    }
    list.push_back(preset);
  }
  lilv_nodes_free(related);
  return list;
}

LilvInstance* LilvHost::instantiate(double rate) {
  LV2_Feature mapFeature{LV2_URID__map, &map_};
  // The list ends with a null pointer, as LV2 requires. The map itself is a member, so an instance
  // that keeps it needs this host to outlive it.
  const LV2_Feature* features[] = {&mapFeature, nullptr};
  LilvInstance* instance = lilv_plugin_instantiate(plugin_, rate, features);
  if (instance) lilv_instance_activate(instance);
  return instance;
}

void InstanceDeleter::operator()(LilvInstance* instance) const {
  lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

}  // namespace torvix::test
