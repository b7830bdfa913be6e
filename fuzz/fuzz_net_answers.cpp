// Whatever a server answers: the engine's HTTP client never crashes, never hands over more than its
// cap, and succeeds only on a 2xx; the country reader takes only short printable text from it.
// A loopback server on this process answers each request with the input bytes as they are. It is
// served from the same loop that polls the client, without a thread or a sleep, so an input costs
// one loopback connection and nothing more.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/services/NetAddressManager.h"

namespace {

int gListener = -1;
int gPort = 0;

void StartServer() {
  gListener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (gListener < 0 || bind(gListener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(gListener, 64) != 0)
    std::abort();
  socklen_t len = sizeof a;
  getsockname(gListener, reinterpret_cast<sockaddr*>(&a), &len);
  gPort = ntohs(a.sin_port);
}

// One request's side of the server: take the connection, read the request head, send the answer,
// close. Each call does what it can without blocking.
struct Exchange {
  explicit Exchange(std::string_view a) : answer(a) {}
  std::string_view answer;
  int fd = -1;
  std::string request;
  size_t sent = 0;
  bool closed = false;

  void Step() {
    if (closed) return;
    if (fd < 0) {
      fd = accept4(gListener, nullptr, nullptr, SOCK_NONBLOCK);
      if (fd < 0) return;
    }
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) {
        request.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      Close();  // the client went away
      return;
    }
    while (sent < answer.size()) {
      const ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      break;
    }
    Close();
  }

  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
    closed = true;
  }

  ~Exchange() {
    Close();
    // A connection the client gave up on before it was taken must not answer the next input.
    for (int stale; (stale = accept4(gListener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) close(stale);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::Engine* engine = [] {
    StartServer();
    return new eng::Engine(eng::EngineConfig{});
  }();
  static eng::net::HttpClient* client = eng::net::HttpClient::Install(*engine);
  Exchange server(std::string_view(reinterpret_cast<const char*>(data), size));
  eng::net::HttpOptions o;
  o.maxResponseBytes = gs::NetAddressManager::kMaxAnswerBytes;
  o.totalTimeoutMs = 2000;
  auto r = eng::net::HttpClient::Get("http://127.0.0.1:" + std::to_string(gPort) + "/country", o);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!r->done() && std::chrono::steady_clock::now() < end) {
    client->Poll();
    server.Step();
  }
  if (!r->done()) std::abort();
  if (r->body().size() > o.maxResponseBytes) std::abort();
  if (r->succeeded() && (r->status() < 200 || r->status() > 299)) std::abort();
  if (auto country = gs::NetAddressManager::CountryFromAnswer(r->body())) {
    if (country->empty() || country->size() > gs::NetAddressManager::kMaxAnswerBytes) std::abort();
    for (char ch : *country)
      if (ch < 0x20 || ch > 0x7E) std::abort();
  }
  return 0;
}
