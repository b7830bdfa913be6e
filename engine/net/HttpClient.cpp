/*
 * Runs HTTP transfers on one curl multi handle without blocking the frame. Start checks the
 * address, configures an easy handle and queues it, and each Poll moves the queued transfers on
 * and settles those that finished. The caller and the Transfer share one HttpRequest, which the
 * client fills in and marks done, so a result outlives both the transfer and the client. Failures
 * of any kind arrive the same way, as a done request with an error text.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <future>
#include <vector>

#include "engine/core/log/Log.h"

namespace eng::net {

namespace {

HttpClient* sClient = nullptr;

// Enough parallel connections for a burst of records; the rest wait inside the client.
constexpr long kMaxConnections = 16;

bool StartsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// curl's global set-up (the TLS library's, reading its configuration, most of a millisecond) runs
// on a thread of its own from the first client's creation: a start-up's first transfer comes
// frames later, and waits for it.
const std::shared_future<void>& GlobalInit() {
  // The function-local static launches the set-up once, on the first call; later calls get the
  // same future, and waiting on it after completion costs nothing.
  static const std::shared_future<void> done =
      std::async(std::launch::async, [] { curl_global_init(CURL_GLOBAL_DEFAULT); }).share();
  return done;
}

}  // namespace

bool IsAllowedUrl(std::string_view url) {
  size_t rest = 0;
  if (StartsWith(url, "http://"))
    rest = 7;
  else if (StartsWith(url, "https://"))
    rest = 8;
  else
    return false;
  if (url.size() <= rest) return false;
  // No spaces or control bytes: the address goes to the transfer as it is.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

// Everything one curl handle needs for as long as it runs. Curl keeps raw pointers to this object,
// its error buffer and its body, so it is held by unique_ptr: its address stays the same when the
// transfers vector grows.
struct Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  std::string body;  // the POST bytes stay here until the transfer ends
  curl_slist* headers = nullptr;
  size_t cap = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;  // made at the first transfer, once curl's set-up is done
  bool multiTried = false;
  std::vector<std::unique_ptr<Transfer>> transfers;

  // Creates the multi handle on first use, which may block until the global set-up is done. The
  // attempt is made once; if it fails, later calls return null and their requests fail at once.
  CURLM* Multi() {
    if (!multiTried) {
      multiTried = true;
      GlobalInit().wait();
      multi = curl_multi_init();
      if (multi) curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
    }
    return multi;
  }

  // Curl's write callback. A chunk is taken whole or not at all: with a cap of 16384 and 16000
  // bytes stored, 384 more fit, while 400 set tooLarge and return 0. Curl treats a count other
  // than `n` as a write error, and the flag lets Poll report the size limit instead.
  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->request->mBody.size() + n > t->cap) {
      t->tooLarge = true;
      return 0;  // stops the transfer
    }
    t->request->mBody.append(data, n);
    return n;
  }

  // The handle leaves the multi before it is destroyed, and the header list is freed only after
  // the handle that refers to it. The null `easy` then marks the transfer for removal in Poll.
  void Release(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
  }
};

HttpClient::HttpClient() : mImpl(std::make_unique<Impl>()) { GlobalInit(); }

HttpClient::~HttpClient() {
  // Callers may still hold these requests, so each is finished with an error; otherwise a routine
  // waiting on done() would wait for ever. The easy handles must also be gone before the multi
  // handle is cleaned up.
  for (auto& t : mImpl->transfers) {
    mImpl->Release(*t);
    t->request->mError = "cancelled";
    t->request->mDone = true;
  }
  mImpl->transfers.clear();
  if (mImpl->multi) curl_multi_cleanup(mImpl->multi);
  if (sClient == this) sClient = nullptr;
  // A client that never sent leaves no set-up running into the process's exit, where the TLS
  // library's own exit handler could free what it is still setting up.
  GlobalInit().wait();
}

HttpClient* HttpClient::Install(Engine& engine) {
  if (HttpClient* existing = engine.GetSubsystem<HttpClient>()) return existing;
  sClient = engine.AddSubsystem(std::make_unique<HttpClient>());
  return sClient;
}

HttpClient* HttpClient::Instance() { return sClient; }

HttpRequestPtr HttpClient::Get(const std::string& url, const HttpOptions& options) {
  HttpClient* client = Instance();
  if (!client) {
    auto failed = std::make_shared<HttpRequest>();
    failed->mDone = true;
    failed->mError = "no network client";
    return failed;
  }
  return client->Start(url, nullptr, options);
}

HttpRequestPtr HttpClient::Post(const std::string& url, std::string body, const HttpOptions& options) {
  HttpClient* client = Instance();
  if (!client) {
    auto failed = std::make_shared<HttpRequest>();
    failed->mDone = true;
    failed->mError = "no network client";
    return failed;
  }
  return client->Start(url, &body, options);
}

// Sets up and queues one transfer; a null `body` means GET. No data moves here, that begins with
// the next Poll. Every early exit returns a request that is already done, so callers never get
// null.
HttpRequestPtr HttpClient::Start(const std::string& url, const std::string* body,
                                 const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>();
  auto fail = [&](std::string why) {
    request->mError = std::move(why);
    request->mDone = true;
    return request;
  };
  if (!IsAllowedUrl(url)) return fail("not an http or https address");
  if (!mImpl->Multi()) return fail("network client unavailable");
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return fail("network client unavailable");
  t->request = request;
  t->cap = options.maxResponseBytes;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
  // Curl reads 0 as its own default here and as no limit at all for the total time, so both values
  // are raised to at least 1 ms.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(options.connectTimeoutMs, 1)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(options.totalTimeoutMs, 1)));
  // Stops early when the server announces a longer body; OnData enforces the same cap when no
  // length is given.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
  // Keeps curl from using signals for time-outs, which is unsuitable in a process with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(t.get()));
  if (body) {
    t->body = *body;
    t->headers = curl_slist_append(t->headers, ("Content-Type: " + options.contentType).c_str());
    t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // Curl does not copy these bytes, hence the copy in the Transfer. The explicit size below lets
    // the body contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // On failure the handle never joined the multi, so it is cleaned up directly rather than through
  // Release.
  if (curl_multi_add_handle(mImpl->multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    curl_slist_free_all(t->headers);
    return fail("network client unavailable");
  }
  mImpl->transfers.push_back(std::move(t));
  return request;
}

void HttpClient::Poll() {
  if (!mImpl->multi || mImpl->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(mImpl->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(mImpl->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* t = reinterpret_cast<Transfer*>(owner);
    if (!t) continue;
    HttpRequest& r = *t->request;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.mStatus = status;
    // Copied out now because `msg` is no longer valid once Release removes the handle from the
    // multi.
    const CURLcode code = msg->data.result;
    // Tested first, since a transfer stopped by OnData also carries a general write error that
    // would hide the real reason.
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.mError = "answer longer than " + std::to_string(t->cap) + " bytes";
    } else if (code != CURLE_OK) {
      r.mError = t->errorText[0] ? std::string(t->errorText) : std::string(curl_easy_strerror(code));
    } else if (status < 200 || status > 299) {
      r.mError = "HTTP " + std::to_string(status);
    }
    // A failed request exposes no partial body or error page, though its status stays readable.
    if (!r.mError.empty()) r.mBody.clear();
    r.mDone = true;
    mImpl->Release(*t);
  }
  // Erased after the loop, so the vector does not change while finished messages are still being
  // read.
  std::erase_if(mImpl->transfers, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
}

size_t HttpClient::InFlight() const { return mImpl->transfers.size(); }

}  // namespace eng::net
