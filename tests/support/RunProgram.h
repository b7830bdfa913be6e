#pragma once
// A program run through the shell as a script would run it: its exit code and what it wrote to
// stdout and stderr together.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace gs::test {

struct ExeRun {
  int code = -1;  // -1: it could not be started or did not exit on its own
  std::string out;
};

inline ExeRun RunProgram(const std::string& command) {
  ExeRun r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace gs::test
