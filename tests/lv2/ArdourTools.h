// Ardour 7's headless tools as the tests drive them: its Lua session tool
// and its export tool, for any plug-in format Ardour loads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/lv2/Process.h"
#include "tests/tools/SoundFiles.h"

namespace torvix::test {

inline constexpr std::chrono::seconds kArdourLimit{120};

// ardour7-lua with these arguments (a script and what it takes); what it
// printed, the test failed if it ran out of time or Ardour reported an error.
inline std::string runArdourLua(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"ardour7-lua"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProcessResult result = runProcess(command, kArdourLimit);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.err.find("Error"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("Error"), std::string::npos) << result.out;
  return result.out;
}

// The session `name` in `folder` rendered into `wav`. The export tool renders
// the session range, which Ardour's Lua has no call to make, so the
// scripts' range is turned into it in the session file first.
inline Sound exportArdourSession(const std::string& folder, const std::string& name, const std::string& wav) {
  const std::string file = folder + "/" + name + ".ardour";
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string session = text.str();
  const std::string range = "flags=\"IsRangeMarker\"";
  const size_t at = session.find(range);
  if (at == std::string::npos) throw std::runtime_error("the session has no range: " + file);
  session.replace(at, range.size(), "flags=\"IsSessionRange\"");
  std::ofstream(file, std::ios::trunc) << session;
  const ProcessResult result = runProcess({"ardour7-export", "-b", "float", "-o", wav, folder, name}, kArdourLimit);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  return readSound(wav);
}

}  // namespace torvix::test
