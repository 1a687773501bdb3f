// A fresh temporary directory made current for the life of the object.
#pragma once

#include <string>

namespace zanthe::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string Read(const std::string& name) const;  // whole file, "" when missing
  bool Exists(const std::string& name) const;
  void Write(const std::string& name, const std::string& contents) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace zanthe::testing
