// The editor's choices that follow the user across sessions and hosts: a
// small text file in the user's configuration folder ($XDG_CONFIG_HOME or
// ~/.config on Linux, %APPDATA% on Windows), torvix/editor.conf, of
// "key=value" lines. A missing, unreadable or garbled file means that the
// user chose nothing; reading never fails.
#pragma once

#include <filesystem>

namespace torvix::platform {

// The file's path; empty when the system names no configuration folder.
std::filesystem::path userSettingsPath();

// The editor size the user chose, in percent; 0 when the file holds no
// readable choice.
int readChosenSize(const std::filesystem::path& file);

// Remembers the choice, keeping the file's other lines. The new file is
// written beside the old one and renamed over it, so that two editors
// writing at once leave one whole file, either's. False when it could not
// be written; the editor then simply does not remember.
bool writeChosenSize(const std::filesystem::path& file, int percent);

}  // namespace torvix::platform
