#pragma once
// The real local collector (tools/collector) run as a child process on a free loopback port, with
// its files in a temp folder. Control calls and reads of what it stored are blocking: test side only.
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace gs::test {

class Collector {
 public:
  struct Options {
    bool tls = false;  // serve HTTPS with a self-signed certificate for 127.0.0.1 (see caFile())
    std::string country = "JP";
  };
  Collector();
  explicit Collector(Options options);
  ~Collector();

  // Stop() then Start() again on the same port: the collector going down and coming back.
  void Start();
  void Stop();
  bool running() const { return mPid > 0; }

  int port() const { return mPort; }
  std::string Url(const std::string& path) const;  // "http(s)://127.0.0.1:<port>" + path
  std::string Address() const;                     // "127.0.0.1:<port>"
  std::string caFile() const { return (mDir.path() / "cert.pem").string(); }

  // POST /control with this query ("mode=hang&count=2"); true when the collector took it.
  bool Control(const std::string& query);

  // Accepted records, oldest first, with their keys in stored order.
  std::vector<nlohmann::ordered_json> Records() const;
  std::vector<nlohmann::ordered_json> Events() const;

 private:
  Options mOptions;
  TempDir mDir;
  pid_t mPid = -1;
  int mPort = 0;
};

}  // namespace gs::test
