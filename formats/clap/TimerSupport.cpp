// The host's timer, which services the editor's window on Linux (see
// ClapEditor.h).
#include "base/HostEntry.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/Extensions.h"

namespace torvix::clap {

const clap_plugin_timer_support_t kTimerSupport = {hostEntry<&editorOf, &ClapEditor::onTimer>};

}  // namespace torvix::clap
