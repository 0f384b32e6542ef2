#include "editor/APluginEditor.h"

#include <memory>

#include "core/uPlugin.h"
#include "editor/uEditor.h"

namespace torvix {
namespace {

// What the host is told before the first open and after the last close.
constexpr int16_t kClosedWidth = 665;
constexpr int16_t kClosedHeight = 518;

}  // namespace

APluginEditor::APluginEditor(APlugin* owner) : AEffEditor(owner), plugin(owner) {}

APluginEditor::~APluginEditor() {
  if (TPluginEditorWindow* window = editorWindow.exchange(nullptr)) {
    plugin->editorClosed = true;
    delete window;
    parentWindow = nullptr;
  }
}

bool APluginEditor::getRect(vst2::ERect** out) {
  rect.top = 0;
  rect.left = 0;
  if (const TPluginEditorWindow* window = editorWindow.load()) {
    rect.bottom = static_cast<int16_t>(window->ClientHeight());
    rect.right = static_cast<int16_t>(window->ClientWidth());
  } else {
    rect.bottom = kClosedHeight;
    rect.right = kClosedWidth;
  }
  *out = &rect;
  return true;
}

void APluginEditor::copyValues() {
  for (int32_t i = 0; i < kAppliedSlots; ++i)
    values[i].store(plugin->params[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
}

bool APluginEditor::open(void* parent) {
  TPluginEditorWindow* window = editorWindow.load();
  if (!window) {
    auto created = std::make_unique<TPluginEditorWindow>(parent, values);
    // A host window we cannot live in: tell the host the editor did not open.
    if (parent && !created->hasNativeWindow()) return false;
    created->MoveTo(0, 0);
    copyValues();
    created->Plugin = plugin;
    window = created.release();
    editorWindow = window;
  }
  parentWindow = parent;
  ++openCount;
  plugin->editorClosed = false;
  window->PaintPending();
  window->Show();
  window->SetAll();
  return true;
}

void APluginEditor::close() {
  TPluginEditorWindow* window = editorWindow.load();
  if (window) window->Hide();
  if (openCount > 0) --openCount;
  if (openCount == 0) {
    plugin->editorClosed = true;
    editorWindow = nullptr;
    delete window;
    parentWindow = nullptr;
  }
}

void APluginEditor::idle() {
  if (TPluginEditorWindow* window = editorWindow.load()) {
    window->Idle();
    window->PaintPending();
  }
}

void APluginEditor::update() {
  if (!plugin->editorClosed.load() && editorWindow.load()) copyValues();
}

}  // namespace torvix
