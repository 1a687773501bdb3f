/*
 * Gives a test its own current directory, made on construction and deleted with its contents on
 * destruction. The current directory belongs to the whole process, so nested objects must end in
 * reverse order.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zanthe::testing {

TempDir::TempDir() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) != nullptr) previous_ = cwd;
  std::string tmpl = (std::filesystem::temp_directory_path() / "zanthe-test-XXXXXX").string();
  // mkdtemp fills in the X's in place; on failure the unfilled name is kept and chdir aborts.
  char* made = mkdtemp(tmpl.data());
  path_ = made != nullptr ? made : tmpl;
  if (chdir(path_.c_str()) != 0) std::abort();
}

TempDir::~TempDir() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ + "/" + name);
}

void TempDir::Write(const std::string& name, const std::string& contents) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << contents;
}

}  // namespace zanthe::testing
