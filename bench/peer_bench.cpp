// Torvix beside the phaser a Linux user would pick instead, both as a host
// runs them, through lilv: Torvix's LV2 bundle at 16 stages (program
// "Chaotic"), Calf Phaser at 12 stages (its most), and the plain reference
// engine in the same run. Host blocks from 16 to 4096 frames, and 100
// instances of each taking turns on one core with their resident memory.
// Runs that are compared alternate; every figure is the median of repeated
// runs with their lowest and highest. Pin it to one core (taskset).
#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/workload.h"

namespace torvix::bench {
namespace {

constexpr double kRate = 44100.0;
// Sizes each instance's output buffers, so no entry of kBlockSizes may exceed it.
constexpr int32_t kLongestBlock = 4096;
constexpr int32_t kBlockSizes[] = {16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr double kSeconds = 5.0;
constexpr int kSessionInstances = 100;
constexpr double kSessionSeconds = 2.0;
constexpr int kSessionRuns = 3;
// Used for the reference engine only; it has to agree with the "bands" setting in kContenders for
// the speed-up to compare equal work.
constexpr int kTorvixStages = 16;
// Every instance runs this long untimed first: Torvix's lines have then been
// written through once, and the system's first handing over of their pages
// (bench/usage_bench.cpp measures it) counts in no run.
constexpr double kWarmUpSeconds = 1.0;

const char* const kCalfPhaser = "http://calf.sourceforge.net/plugins/Phaser";
const char* const kTorvix = "urn:quillmox:torvix";

// The lilv world with every bundle on the system's LV2 path and the build's
// own bundle, and the URID map both plug-ins are given.
class World {
 public:
  World() : world_(lilv_world_new()) {
    lilv_world_load_all(world_);
    // LV2 bundle URIs end in a slash, hence the "/" after the path.
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, TORVIX_LV2_BUNDLE "/");
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
  }
  ~World() { lilv_world_free(world_); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Throws instead of returning null, so callers use the result unchecked. The node is freed
  // before that test, so the throw leaks nothing. The world owns the plug-in, which is valid only
  // as long as the world is.
  const LilvPlugin* plugin(const char* uri) const {
    LilvNode* node = lilv_new_uri(world_, uri);
    const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
    lilv_node_free(node);
    if (!found) throw std::runtime_error(std::string("lilv finds no plug-in ") + uri);
    return found;
  }
  LilvWorld* get() const { return world_; }
  const LV2_Feature* const* features() const { return features_; }

 private:
  static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri) {
    auto& uris = static_cast<World*>(handle)->uris_;
    // The number offered is one above the count, and emplace ignores it for a URI already present:
    // with two URIs known, a new one gets 3 while an old one keeps its own. Numbering starts at 1
    // because LV2 reserves 0 for failure.
    return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
  }

  LilvWorld* world_;
  std::map<std::string, LV2_URID> uris_;
  // The feature list points to mapFeature_, that to map_, and map_ back to this object. A copy
  // would point into its source, and the world has to outlive every instance given these features.
  LV2_URID_Map map_{this, map};
  LV2_Feature mapFeature_{LV2_URID__map, &map_};
  const LV2_Feature* features_[2] = {&mapFeature_, nullptr};
};

// One activated instance, every control input at its default but those
// named, fed the shared noise in blocks of `frames`.
class Lv2Instance {
 public:
  Lv2Instance(const World& world, const char* uri, const std::map<std::string, float>& settings, int32_t frames)
      : frames_(frames), outLeft_(kLongestBlock), outRight_(kLongestBlock) {
    const LilvPlugin* plugin = world.plugin(uri);
    instance_ = lilv_plugin_instantiate(plugin, kRate, world.features());
    if (!instance_) throw std::runtime_error(std::string("cannot instantiate ") + uri);
    LilvWorld* w = world.get();
    LilvNode* audio = lilv_new_uri(w, LILV_URI_AUDIO_PORT);
    LilvNode* control = lilv_new_uri(w, LILV_URI_CONTROL_PORT);
    LilvNode* input = lilv_new_uri(w, LILV_URI_INPUT_PORT);
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    // Sized once, before the loop: the plug-in keeps pointers to these elements, which a later
    // resize could leave dangling.
    controls_.assign(count, 0.0f);
    int audioIn = 0, audioOut = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
      const bool isInput = lilv_port_is_a(plugin, port, input);
      if (lilv_port_is_a(plugin, port, audio)) {
        // Inputs and outputs are numbered apart, so ports in, in, out, out become channels 0, 1,
        // 0, 1.
        audioPorts_.push_back({i, isInput, isInput ? audioIn++ : audioOut++});
      } else if (lilv_port_is_a(plugin, port, control)) {
        LilvNode* value = nullptr;
        lilv_port_get_range(plugin, port, &value, nullptr, nullptr);
        if (value) controls_[i] = lilv_node_as_float(value);
        lilv_node_free(value);
        const auto setting = settings.find(lilv_node_as_string(lilv_port_get_symbol(plugin, port)));
        // Settings go by port symbol and override the default of inputs only; a name that matches
        // no port changes nothing. A control without a default stays at 0.
        if (isInput && setting != settings.end()) controls_[i] = setting->second;
        lilv_instance_connect_port(instance_, i, &controls_[i]);
      } else {
        lilv_instance_connect_port(instance_, i, nullptr);  // the optional event ports
      }
    }
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(input);
    // Audio ports have no buffer yet at this point; block() connects them before each run.
    lilv_instance_activate(instance_);
  }
  ~Lv2Instance() {
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
  }
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  void block() {
    // Reconnected every block, because the input address moves along the noise with at_.
    for (const AudioPort& port : audioPorts_) {
      // LV2 takes a non-const pointer for inputs too. The noise is shared by all instances, so
      // this relies on plug-ins only reading their inputs. Output channel 0 goes to the left
      // buffer, any other to the right.
      float* buffer = port.input ? const_cast<float*>(noiseChannel(port.channel) + at_)
                                 : (port.channel == 0 ? outLeft_ : outRight_).data();
      lilv_instance_connect_port(instance_, port.index, buffer);
    }
    lilv_instance_run(instance_, static_cast<uint32_t>(frames_));
    at_ = (at_ + static_cast<size_t>(frames_)) % kNoiseFrames;
  }

 private:
  struct AudioPort {
    uint32_t index;
    bool input;
    int channel;
  };
  LilvInstance* instance_ = nullptr;
  int32_t frames_;
  size_t at_ = 0;
  std::vector<float> controls_;
  std::vector<AudioPort> audioPorts_;
  std::vector<float> outLeft_, outRight_;
};

struct Contender {
  const char* name;
  const char* uri;
  std::map<std::string, float> settings;
};

// The order matters: blockSweep() and session() take entry 0 as Torvix and entry 1 as Calf Phaser.
const Contender kContenders[] = {
    {"Torvix, 16 stages", kTorvix, {{"bands", 16.0f}}},
    {"Calf Phaser, 12 stages", kCalfPhaser, {{"stages", 12.0f}}},
};

// Rounds down to whole blocks: 5 s are 220,500 frames, which make 53 blocks of 4096, or 217,088
// frames. The figures are not skewed, since turnsNsPerFrame() divides by the frames actually run.
int blocksFor(double seconds, int32_t frames) { return static_cast<int>(seconds * kRate) / frames; }

double lv2NsPerFrame(const World& world, const Contender& c, int32_t frames, double seconds, int count) {
  return turnsNsPerFrame([&] { return std::make_unique<Lv2Instance>(world, c.uri, c.settings, frames); }, count,
                         blocksFor(kWarmUpSeconds, frames), blocksFor(seconds, frames), frames);
}

// Built straight from Workload, not through lilv as the two contenders are.
double referenceNsPerFrame(int32_t frames, double seconds, int count) {
  return turnsNsPerFrame(
      [&] { return std::make_unique<Workload>(Kind::Reference, kTorvixStages, VectorWidth::Sse2, frames); }, count,
      blocksFor(kWarmUpSeconds, frames), blocksFor(seconds, frames), frames);
}

void blockSweep(const World& world) {
  std::printf("\n## Host blocks (%.0f s of audio a run after %.0f s untimed, %d runs)\n\n", kSeconds, kWarmUpSeconds,
              kRepetitions);
  const size_t n = std::size(kBlockSizes);
  std::vector<std::vector<double>> torvix(n), calf(n), reference(n);
  for (int r = 0; r < kRepetitions; ++r) {
    for (size_t b = 0; b < n; ++b) {
      // One run of each side per repetition, back to back, so that a slow drift in the machine's
      // speed touches all three alike. ratios() pairs them by position in these lists.
      torvix[b].push_back(lv2NsPerFrame(world, kContenders[0], kBlockSizes[b], kSeconds, 1));
      calf[b].push_back(lv2NsPerFrame(world, kContenders[1], kBlockSizes[b], kSeconds, 1));
      reference[b].push_back(referenceNsPerFrame(kBlockSizes[b], kSeconds, 1));
    }
  }
  std::printf(
      "| block | Torvix / Calf Phaser | Torvix's speed-up over its reference engine | Torvix ns/frame | Calf Phaser "
      "ns/frame | reference ns/frame |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (size_t b = 0; b < n; ++b) {
    // The first ratio is a cost, the second a gain: at 50 ns against 100 for Calf Phaser and 200
    // for the reference they read 0.50 and 4.00. Each is the median of the ratios, not the ratio
    // of the medians: runs 10, 30, 20 against 10, 10, 40 give 1, 3, 0.5 and so 1, where the
    // medians would give 2.
    std::printf("| %d | %s | %s | %s | %s | %s |\n", kBlockSizes[b],
                shown(spreadOf(ratios(torvix[b], calf[b])), "%.2f").c_str(),
                shown(spreadOf(ratios(reference[b], torvix[b])), "%.2f").c_str(),
                shown(spreadOf(torvix[b]), "%.1f").c_str(), shown(spreadOf(calf[b]), "%.1f").c_str(),
                shown(spreadOf(reference[b]), "%.1f").c_str());
  }
}

void session(const World& world) {
  std::printf("\n## %d instances of each taking turns on one core (%.0f s of audio each, %d runs)\n\n",
              kSessionInstances, kSessionSeconds, kSessionRuns);
  std::printf(
      "| block | Torvix / Calf Phaser in the session | Torvix: per instance / alone | Calf Phaser: per instance / "
      "alone | Torvix ns/frame in the session | Calf Phaser ns/frame in the session |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (const int32_t frames : {64, 512}) {
    std::vector<double> alone[2], together[2];
    for (int r = 0; r < kSessionRuns; ++r) {
      for (int c = 0; c < 2; ++c) {
        alone[c].push_back(lv2NsPerFrame(world, kContenders[c], frames, kSessionSeconds, 1));
        // Already per instance, as turnsNsPerFrame() divides by the count. Together over alone is
        // therefore 1 when sharing the core costs nothing extra, and 1.5 when each frame costs
        // half as much again.
        together[c].push_back(lv2NsPerFrame(world, kContenders[c], frames, kSessionSeconds, kSessionInstances));
      }
    }
    std::printf("| %d | %s | %s | %s | %s | %s |\n", frames,
                shown(spreadOf(ratios(together[0], together[1])), "%.2f").c_str(),
                shown(spreadOf(ratios(together[0], alone[0])), "%.2f").c_str(),
                shown(spreadOf(ratios(together[1], alone[1])), "%.2f").c_str(),
                shown(spreadOf(together[0]), "%.1f").c_str(), shown(spreadOf(together[1]), "%.1f").c_str());
  }
}

void residentMemory(const World& world) {
  std::printf("\n## Resident memory of %d instances after %.0f s of audio each, blocks of 512\n\n", kSessionInstances,
              kSessionSeconds);
  std::printf("| plug-in | per instance |\n|---|---:|\n");
  for (const Contender& c : kContenders) {
    const size_t before = residentBytes();
    // Declared inside the loop, so one contender's instances are gone before the next one's
    // starting figure is read.
    std::vector<std::unique_ptr<Lv2Instance>> instances;
    for (int i = 0; i < kSessionInstances; ++i)
      instances.push_back(std::make_unique<Lv2Instance>(world, c.uri, c.settings, 512));
    // Memory that is allocated but untouched need not be resident, so the instances play first: 2
    // s make 172 blocks of 512.
    for (int b = 0; b < blocksFor(kSessionSeconds, 512); ++b) {
      for (auto& instance : instances) instance->block();
    }
    std::printf("| %s | %.0f KiB |\n", c.name,
                static_cast<double>(residentBytes() - before) / kSessionInstances / 1024.0);
  }
}

}  // namespace
}  // namespace torvix::bench

int main() {
  using namespace torvix::bench;
  try {
    const World world;
    std::printf("# Torvix beside Calf Phaser, both through lilv\n\nprocessor: %s; Torvix's engine width: %s\n",
                processorName().c_str(), torvix::widthName(torvix::widthForNewInstance()));
    // Before the timed parts, whose freed memory could otherwise be reused and hide growth. It
    // creates both contenders, so a plug-in that cannot be found ends the program here, before any
    // long sweep.
    residentMemory(world);
    blockSweep(world);
    session(world);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "torvix_bench_peer: %s\n", e.what());
    return 1;
  }
  return 0;
}
