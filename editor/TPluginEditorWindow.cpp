// Provisional: lets the tree link until the window's layout lands.
#include "editor/uEditor.h"

namespace torvix {

TPluginEditorWindow::TPluginEditorWindow(void*, SharedFloat (&values)[kSlotCount]) : ParamValues(values) {}
TPluginEditorWindow::~TPluginEditorWindow() = default;
bool TPluginEditorWindow::hasNativeWindow() const { return false; }
int TPluginEditorWindow::ClientWidth() const { return 358; }
int TPluginEditorWindow::ClientHeight() const { return 390; }
void TPluginEditorWindow::MoveTo(int, int) {}
void TPluginEditorWindow::Show() {}
void TPluginEditorWindow::Hide() {}
void TPluginEditorWindow::PaintPending() {}
void TPluginEditorWindow::Idle() {}
void TPluginEditorWindow::SetAll() {}

}  // namespace torvix
