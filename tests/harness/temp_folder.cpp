/*
 * Makes uniquely named folders and removes them even when their permissions forbid it.
 */
#include "tests/harness/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path MakeFolder(const std::string& prefix) {
  // mkdtemp writes the final name over the X's in this string.
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test folder like " + pattern);
  return pattern;
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) : path(MakeFolder(prefix)) {}

TempFolder::~TempFolder() {
  if (std::getenv("TRAK_KEEP_TEST_FOLDERS") != nullptr) return;
  RemoveTree(path);
}

void RemoveTree(const fs::path& path) {
  std::error_code ignored;
  // The walk below leaves out its own root, so the root is opened here first.
  if (!fs::is_symlink(fs::symlink_status(path, ignored)))
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  // A folder is visited before it is entered, so its permissions are open in time.
  for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path, ignored);
}
