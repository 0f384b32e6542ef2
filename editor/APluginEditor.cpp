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
  if (editorWindow.load()) discardWindow();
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
  if (window && window->lostNativeWindow()) {
    // The host destroyed the window the editor lived in and never closed
    // it: the opens counted for that window are over, and the editor starts
    // again in the new parent.
    discardWindow();
    window = nullptr;
  }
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
  if (TPluginEditorWindow* window = editorWindow.load()) window->Hide();
  if (openCount > 0) --openCount;
  if (openCount == 0) discardWindow();
}

void APluginEditor::discardWindow() {
  plugin->editorClosed = true;
  delete editorWindow.exchange(nullptr);
  parentWindow = nullptr;
  openCount = 0;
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
