// Each test runs in a fresh folder of its own (tests/harness/temp_folder.h),
// made current for the test and removed after it, with small helpers to make
// files there (tests/harness/file_bytes.h reads them).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/harness/file_bytes.h"
#include "tests/harness/temp_folder.h"

class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string folder_;

 private:
  std::unique_ptr<TempFolder> temp_;
  std::string previous_;
};

void WriteBytes(const std::string& name, const std::string& bytes);
// The names in the folder, "." and ".." left out.
std::set<std::string> NamesIn(const std::string& folder);

// Sets an environment variable (or unsets it, for nullptr) for one test and
// puts the old value back.
class EnvironmentValue {
 public:
  EnvironmentValue(std::string name, const char* value);
  ~EnvironmentValue();
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  std::string name_, old_;
  bool hadOld_ = false;
};
