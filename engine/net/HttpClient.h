#pragma once
// Web requests for the game's services (telemetry, country lookup, event posts). A request is
// started at once and completes on a later frame: the client drives every transfer from the
// frame's input pass without ever waiting, and callers poll `done()` from a routine.
// Outside answers are held to the caller's limits: only http and https, certificates checked,
// no redirects, connect and total time-outs, a cap on the body.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng::net {

struct HttpOptions {
  int connectTimeoutMs = 3000;
  int totalTimeoutMs = 10000;
  size_t maxResponseBytes = 16 * 1024;  // a longer answer fails the request
  std::string caFile;                   // extra trusted certificates (PEM); empty: the system's
  std::string contentType = "application/json; charset=utf-8";  // of a POST body
};

class HttpRequest {
 public:
  bool done() const { return mDone; }
  // Reached the server and got a 2xx answer within the limits.
  bool succeeded() const { return mDone && mError.empty(); }
  long status() const { return mStatus; }  // 0 when no answer came
  const std::string& body() const { return mBody; }
  const std::string& error() const { return mError; }  // empty on success

 private:
  friend class HttpClient;
  bool mDone = false;
  long mStatus = 0;
  std::string mBody;
  std::string mError;
};
using HttpRequestPtr = std::shared_ptr<const HttpRequest>;

// "http://" or "https://" followed by a host; nothing else is ever fetched.
bool IsAllowedUrl(std::string_view url);

class HttpClient final : public Subsystem {
 public:
  // Installed up front with the other systems (none may be added during a frame).
  static HttpClient* Install(Engine& engine);
  static HttpClient* Instance();  // nullptr when not installed

  // Without a client the request comes back failed at once.
  static HttpRequestPtr Get(const std::string& url, const HttpOptions& options = {});
  static HttpRequestPtr Post(const std::string& url, std::string body, const HttpOptions& options = {});

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Moves every transfer on as far as it can go without waiting; finished ones are marked done.
  void Poll();
  size_t InFlight() const;
  void PollInput() override { Poll(); }

 private:
  struct Impl;
  HttpRequestPtr Start(const std::string& url, const std::string* body, const HttpOptions& options);
  std::unique_ptr<Impl> mImpl;
};

}  // namespace eng::net
