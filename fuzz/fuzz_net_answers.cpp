// Whatever a server answers: the engine's HTTP client never crashes, never hands over more than its
// cap, and succeeds only on a 2xx; the country reader takes only short printable text from it.
// A loopback server on this process answers each request with the input bytes as they are.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/services/NetAddressManager.h"

namespace {

std::mutex gLock;
std::string gAnswer;
int gPort = 0;

void Serve(int listener) {
  while (true) {
    const int c = accept(listener, nullptr, nullptr);
    if (c < 0) continue;
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string answer;
    {
      std::lock_guard<std::mutex> g(gLock);
      answer = gAnswer;
    }
    size_t sent = 0;
    while (sent < answer.size()) {
      const ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(c);
  }
}

void StartServer() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 64) != 0) std::abort();
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  gPort = ntohs(a.sin_port);
  std::thread(Serve, s).detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::Engine* engine = [] {
    StartServer();
    return new eng::Engine(eng::EngineConfig{});
  }();
  static eng::net::HttpClient* client = eng::net::HttpClient::Install(*engine);
  {
    std::lock_guard<std::mutex> g(gLock);
    gAnswer.assign(reinterpret_cast<const char*>(data), size);
  }
  eng::net::HttpOptions o;
  o.maxResponseBytes = gs::NetAddressManager::kMaxAnswerBytes;
  o.totalTimeoutMs = 2000;
  auto r = eng::net::HttpClient::Get("http://127.0.0.1:" + std::to_string(gPort) + "/country", o);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!r->done() && std::chrono::steady_clock::now() < end) {
    client->Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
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
