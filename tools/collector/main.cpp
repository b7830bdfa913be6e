// gs_collector: a local telemetry collector for trying the game and for its tests.
//   POST /h5/send   one telemetry record (either layout); accepted ones are appended to --out
//   POST /events    one attribution or social event; appended to --events-out
//   GET  /country   the --country text, as a country service answers
//   POST /control?mode=ok|hang|error|busy|down&count=N&status=S&ms=T&country=C
//   GET  /moved     a redirect to /country
//   GET  /health
// "count" requests after a control call get the mode (0: until the next control call); "down" stops
// listening for ms milliseconds. Binds 127.0.0.1 unless told otherwise.
#include <httplib.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/collector/RecordCheck.h"

namespace {

enum class Mode { Ok, Hang, Error, Busy, Down };

struct State {
  std::mutex lock;
  std::condition_variable wake;
  Mode mode = Mode::Ok;
  int left = 0;  // requests still to get the mode; 0: every request
  int status = 503;
  int hangMs = 60000;
  int downMs = 0;
  bool quitting = false;
  std::string country = "JP";
  std::ofstream records;
  std::ofstream events;
  long accepted = 0;
  long rejected = 0;
};

State gState;
std::unique_ptr<httplib::Server> gServer;
std::mutex gServerLock;  // main replaces gServer while the signal thread may be stopping it
std::thread gStopper;

bool ParseMode(const std::string& text, Mode& out) {
  if (text == "ok")
    out = Mode::Ok;
  else if (text == "hang")
    out = Mode::Hang;
  else if (text == "error")
    out = Mode::Error;
  else if (text == "busy")
    out = Mode::Busy;
  else if (text == "down")
    out = Mode::Down;
  else
    return false;
  return true;
}

// The mode this request gets, consuming one from the count.
Mode TakeMode() {
  std::lock_guard<std::mutex> g(gState.lock);
  const Mode m = gState.mode;
  if (m != Mode::Ok && gState.left > 0 && --gState.left == 0) gState.mode = Mode::Ok;
  return m;
}

// False when the request was answered by the mode (hang, error, busy).
bool ServeMode(httplib::Response& res) {
  switch (TakeMode()) {
    case Mode::Hang: {
      std::unique_lock<std::mutex> g(gState.lock);
      gState.wake.wait_for(g, std::chrono::milliseconds(gState.hangMs), [] { return gState.quitting; });
      res.status = 503;
      res.set_content("hung\n", "text/plain");
      return false;
    }
    case Mode::Error: {
      std::lock_guard<std::mutex> g(gState.lock);
      res.status = gState.status;
      res.set_content("error\n", "text/plain");
      return false;
    }
    case Mode::Busy:
      res.status = 429;
      res.set_header("Retry-After", "1");
      res.set_content("busy\n", "text/plain");
      return false;
    default:
      return true;
  }
}

void Store(std::ofstream& out, const std::string& line) {
  std::lock_guard<std::mutex> g(gState.lock);
  out << line << '\n';
  out.flush();
}

void Stop() {
  {
    std::lock_guard<std::mutex> g(gState.lock);
    gState.quitting = true;
  }
  gState.wake.notify_all();
  std::lock_guard<std::mutex> g(gServerLock);
  if (gServer) gServer->stop();
}

void Routes(httplib::Server& s) {
  s.Post("/h5/send", [](const httplib::Request& req, httplib::Response& res) {
    if (!ServeMode(res)) return;
    std::string why;
    if (gs::collector::CheckRecord(req.body, &why) == gs::collector::RecordKind::None) {
      {
        std::lock_guard<std::mutex> g(gState.lock);
        ++gState.rejected;
      }
      std::fprintf(stderr, "collector: rejected a record (%s)\n", why.c_str());
      res.status = 400;
      res.set_content("bad record: " + why + "\n", "text/plain");
      return;
    }
    Store(gState.records, gs::collector::CompactLine(req.body));
    {
      std::lock_guard<std::mutex> g(gState.lock);
      ++gState.accepted;
    }
    res.set_content("ok\n", "text/plain");
  });
  s.Post("/events", [](const httplib::Request& req, httplib::Response& res) {
    if (!ServeMode(res)) return;
    std::string why;
    if (!gs::collector::CheckEvent(req.body, &why)) {
      res.status = 400;
      res.set_content("bad event: " + why + "\n", "text/plain");
      return;
    }
    Store(gState.events, gs::collector::CompactLine(req.body));
    res.set_content("ok\n", "text/plain");
  });
  s.Get("/country", [](const httplib::Request&, httplib::Response& res) {
    if (!ServeMode(res)) return;
    std::lock_guard<std::mutex> g(gState.lock);
    res.set_content(gState.country + "\r\n", "text/plain");
  });
  // Followed only by a client that allows redirects; the game's does not.
  s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/country"); });
  s.Get("/health",
        [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
  s.Post("/control", [](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> g(gState.lock);
    Mode mode = gState.mode;
    if (req.has_param("mode") && !ParseMode(req.get_param_value("mode"), mode)) {
      res.status = 400;
      res.set_content("unknown mode\n", "text/plain");
      return;
    }
    try {
      if (req.has_param("count")) gState.left = std::max(0, std::stoi(req.get_param_value("count")));
      if (req.has_param("status")) gState.status = std::stoi(req.get_param_value("status"));
      if (req.has_param("ms")) {
        const int ms = std::max(0, std::stoi(req.get_param_value("ms")));
        if (mode == Mode::Down)
          gState.downMs = ms;
        else
          gState.hangMs = ms;
      }
    } catch (const std::exception&) {
      res.status = 400;
      res.set_content("bad number\n", "text/plain");
      return;
    }
    if (req.has_param("country")) gState.country = req.get_param_value("country");
    if (mode == Mode::Down) {
      gState.mode = Mode::Ok;
      if (gState.downMs <= 0) gState.downMs = 1000;
      // Stopping joins the workers, this one included: leave it to another thread.
      if (!gStopper.joinable()) gStopper = std::thread([] { gServer->stop(); });
    } else {
      gState.mode = mode;
    }
    res.set_content("ok\n", "text/plain");
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", out = "records.jsonl", events_out = "events.jsonl", port_file,
              mode_text = "ok";
  std::string cert, key;
  int port = 8765;
  CLI::App cli{"gs_collector - the game's local telemetry collector"};
  cli.add_option("--host", host, "address to listen on");
  cli.add_option("--port", port, "port to listen on (0: any free one)");
  cli.add_option("--port-file", port_file, "write the port here once listening");
  cli.add_option("--out", out, "accepted records, one JSON line each");
  cli.add_option("--events-out", events_out, "accepted service events, one JSON line each");
  cli.add_option("--mode", mode_text, "answer ok, hang, error, busy or down");
  cli.add_option("--count", gState.left, "requests that get the mode (0: all)");
  cli.add_option("--status", gState.status, "status of the error mode");
  cli.add_option("--hang-ms", gState.hangMs, "how long the hang mode holds a request");
  cli.add_option("--down-ms", gState.downMs, "how long the down mode stays down");
  cli.add_option("--country", gState.country, "what GET /country answers");
  cli.add_option("--tls-cert", cert, "serve HTTPS with this certificate (PEM)");
  cli.add_option("--tls-key", key, "private key of --tls-cert (PEM)");
  CLI11_PARSE(cli, argc, argv);
  Mode start_mode = Mode::Ok;
  if (!ParseMode(mode_text, start_mode)) {
    std::fprintf(stderr, "collector: unknown mode '%s'\n", mode_text.c_str());
    return 2;
  }
  gState.records.open(out, std::ios::app);
  gState.events.open(events_out, std::ios::app);
  if (!gState.records || !gState.events) {
    std::fprintf(stderr, "collector: cannot write %s or %s\n", out.c_str(), events_out.c_str());
    return 1;
  }

  // Signals are taken by one thread so that a stop is an ordinary call.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int sig = 0;
    sigwait(&signals, &sig);
    // A stop between the bind and the listen finds no running server and would be lost (the test
    // waiting on this process would hang): keep stopping until main returns.
    for (;;) {
      Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }).detach();

  if (start_mode == Mode::Down) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gState.downMs));
  } else {
    gState.mode = start_mode;
  }
  bool announced = false;
  while (true) {
    {
      std::lock_guard<std::mutex> g(gServerLock);
      if (!cert.empty())
        gServer = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
      else
        gServer = std::make_unique<httplib::Server>();
    }
    if (!gServer->is_valid()) {
      std::fprintf(stderr, "collector: cannot start (certificate or key unreadable?)\n");
      return 1;
    }
    // One request per connection: a stop never waits on an idle kept-alive client.
    gServer->set_keep_alive_max_count(1);
    Routes(*gServer);
    const int bound = port == 0                                   ? gServer->bind_to_any_port(host.c_str())
                      : gServer->bind_to_port(host.c_str(), port) ? port
                                                                  : -1;
    if (bound <= 0) {
      std::fprintf(stderr, "collector: cannot listen on %s:%d\n", host.c_str(), port);
      return 1;
    }
    port = bound;
    if (!announced) {
      std::printf("collector: listening on %s://%s:%d, records to %s\n", cert.empty() ? "http" : "https",
                  host.c_str(), port, out.c_str());
      std::fflush(stdout);
      if (!port_file.empty()) {
        const std::string tmp = port_file + ".tmp";
        std::ofstream(tmp) << port << '\n';
        std::rename(tmp.c_str(), port_file.c_str());
      }
      announced = true;
    }
    {
      std::lock_guard<std::mutex> g(gState.lock);
      if (gState.quitting) break;
    }
    gServer->listen_after_bind();
    if (gStopper.joinable()) gStopper.join();
    int down = 0;
    {
      std::lock_guard<std::mutex> g(gState.lock);
      if (gState.quitting) break;
      down = gState.downMs;
      gState.downMs = 0;
    }
    std::fprintf(stderr, "collector: down for %d ms\n", down);
    std::this_thread::sleep_for(std::chrono::milliseconds(down));
  }
  std::unique_lock<std::mutex> g(gState.lock);
  std::printf("collector: stopped, %ld records accepted, %ld rejected\n", gState.accepted, gState.rejected);
  gState.records.close();
  gState.events.close();
  std::fflush(stdout);
  // The signal thread may still be stopping the server: leave without tearing down what it uses.
  std::_Exit(0);
}
