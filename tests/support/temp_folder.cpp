/*
 * Gives each test a fresh current folder, helpers to fill and list it, and environment variables
 * changed for one scope. SetUp remembers the folder it leaves, so TearDown can return there.
 */
#include "tests/support/temp_folder.h"

#include <dirent.h>
#include <fstream>
#include <unistd.h>

void InTempFolder::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  previous_ = cwd;
  temp_ = std::make_unique<TempFolder>();
  folder_ = temp_->path.string();
  ASSERT_EQ(chdir(folder_.c_str()), 0);
}

void InTempFolder::TearDown() {
  ASSERT_EQ(chdir(previous_.c_str()), 0);
  // Comes after the chdir, so the folder is no longer the current one when it goes.
  temp_.reset();
}

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* directory = opendir(folder.c_str())) {
    while (dirent* item = readdir(directory)) {
      std::string name = item->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(directory);
  }
  return names;
}

EnvironmentValue::EnvironmentValue(std::string name, const char* value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) {
    // Copied at once, since setenv may invalidate getenv's pointer; hadOld_ tells an empty old
    // value from an unset one.
    old_ = old;
    hadOld_ = true;
  }
  if (value != nullptr) {
    setenv(name_.c_str(), value, 1);
  } else {
    unsetenv(name_.c_str());
  }
}

EnvironmentValue::~EnvironmentValue() {
  if (hadOld_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}
