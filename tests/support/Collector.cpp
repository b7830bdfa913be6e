/*
 * Runs the collector program as a child process and reads back the files it writes. Construction
 * makes a certificate if TLS is asked for, then Start() spawns the child and blocks until it has
 * written its port to a file. Control() talks to it over HTTP or HTTPS, while Records() and
 * Events() read the JSON lines from the temp folder. The process id ties Start() and Stop()
 * together: above zero means a child is running and has yet to be reaped.
 */
#include "tests/support/Collector.h"

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; it hands our environment on to the child.
extern char** environ;

namespace gs::test {

namespace {

// A file not yet created gives an empty list, so callers can poll before the first record.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

}  // namespace

Collector::Collector() : Collector(Options{}) {}

Collector::Collector(Options options) : mOptions(std::move(options)) {
  if (mOptions.tls) {
    const std::string dir = mDir.path().string();
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl could not make a test certificate");
  }
  Start();
}

Collector::~Collector() { Stop(); }

void Collector::Start() {
  if (mPid > 0) return;
  const std::filesystem::path port_file = mDir.path() / "port";
  // A port file left from the run before would end the wait below before the new child listens.
  std::filesystem::remove(port_file);
  std::vector<std::string> args = {GS_COLLECTOR_EXE,
                                   "--port",
                                   std::to_string(mPort),
                                   "--port-file",
                                   port_file.string(),
                                   "--out",
                                   (mDir.path() / "records.jsonl").string(),
                                   "--events-out",
                                   (mDir.path() / "events.jsonl").string(),
                                   "--country",
                                   mOptions.country};
  if (mOptions.tls) {
    args.insert(args.end(), {"--tls-cert", caFile(), "--tls-key", (mDir.path() / "key.pem").string()});
  }
  // The pointers lead into the strings of `args`, which must not change from here until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&mPid, GS_COLLECTOR_EXE, nullptr, nullptr, argv.data(), environ) != 0) {
    mPid = -1;
    throw std::runtime_error("cannot start the collector");
  }
  // Up to 1000 tries of 10 ms, about ten seconds. A missing or empty file fails the read and leads
  // to another try.
  for (int i = 0; i < 1000; ++i) {
    std::ifstream in(port_file);
    if (int port = 0; in >> port && port > 0) {
      mPort = port;
      return;
    }
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
      mPid = -1;
      throw std::runtime_error("the collector stopped at start-up");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Needed before the throw: a constructor that throws gets no destructor call, so the child would
  // be left running.
  Stop();
  throw std::runtime_error("the collector did not start listening");
}

// Waits for the child to exit, which leaves no zombie. mPort is kept for the next Start().
void Collector::Stop() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  int status = 0;
  waitpid(mPid, &status, 0);
  mPid = -1;
}

std::string Collector::Address() const { return "127.0.0.1:" + std::to_string(mPort); }

std::string Collector::Url(const std::string& path) const {
  return (mOptions.tls ? "https://" : "http://") + Address() + path;
}

bool Collector::Control(const std::string& query) {
  if (mOptions.tls) {
    httplib::SSLClient client("127.0.0.1", mPort);
    client.set_ca_cert_path(caFile().c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(2);
    auto res = client.Post(("/control?" + query).c_str());
    return res && res->status == 200;
  }
  httplib::Client client("127.0.0.1", mPort);
  client.set_connection_timeout(2);
  auto res = client.Post(("/control?" + query).c_str());
  return res && res->status == 200;
}

std::vector<nlohmann::ordered_json> Collector::Records() const {
  return ReadLines(mDir.path() / "records.jsonl");
}
std::vector<nlohmann::ordered_json> Collector::Events() const {
  return ReadLines(mDir.path() / "events.jsonl");
}

}  // namespace gs::test
