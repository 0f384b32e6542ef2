// A fresh folder per test for the files the tool reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace torvix::test {

class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& dir() const { return dir_; }
  // The path of `name` inside the folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

}  // namespace torvix::test
