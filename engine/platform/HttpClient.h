// HTTP for the game's services, over libcurl, with the safe defaults built in:
//   - https only, peer and host verified against the system's certificates (or a CA bundle named
//     by a setting); plain http only to a loopback address (tests serve on 127.0.0.1);
//   - at most 3 redirects, each checked by the same rule;
//   - a connect time-out of 10 s, 30 s in all, and an abort when under 1 byte/s for 15 s;
//   - a cap on the size of the answer; an HTTP status of 400 or more is a failure.
// A request runs on a worker thread of its own; the main thread polls it (isDone, progress) and
// reads the result once it is done, so nothing here ever blocks a frame.
//
//   auto req = engine::HttpRequest::Start({.url = "https://cdn.example.org/a.json", .maxBytes = 65536});
//   ... each frame: if (req->isDone()) use(req->result());
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequestOptions {
    std::string url;
    // A POST of these fields (form-encoded) when not empty; a GET otherwise.
    std::vector<std::pair<std::string, std::string>> form;
    bool post = false;                 // POST even with an empty form
    std::size_t maxBytes = 1 << 20;    // a larger answer fails with TooLarge
    double connectTimeout = 10.0;      // seconds
    double totalTimeout = 30.0;        // seconds, redirects included
    long lowSpeedBytesPerSecond = 1;   // slower than this ...
    long lowSpeedSeconds = 15;         // ... for this long aborts
    int maxRedirects = 3;
    std::string caFile;                // empty: HttpSettings::CaFile(), else the system's store
};

enum class HttpError {
    None,
    Refused,    // the address breaks the rules above (scheme, host, redirect count)
    Connect,    // no connection, no name, reset
    Tls,        // certificate or handshake failure
    Timeout,    // connect, total or low-speed limit
    TooLarge,   // the answer is over maxBytes
    Status,     // the server answered 400 or more
    Protocol,   // anything else curl reports
    Cancelled,
};

const char* HttpErrorName(HttpError e);

struct HttpResult {
    HttpError error = HttpError::None;
    long status = 0;       // the last HTTP status seen (0 without an answer)
    std::string body;      // empty unless the request succeeded
    std::string message;   // what went wrong, for the log
    std::string finalUrl;  // after redirects
    bool ok() const { return error == HttpError::None; }
};

// Process-wide settings of the client: a CA bundle to trust instead of the system's store (the
// MORROWFEN_CA_FILE environment variable unless set here).
struct HttpSettings {
    static std::string CaFile();
    static void SetCaFile(std::optional<std::string> path);  // nullopt: back to the environment
};

// Why a URL may not be fetched (empty when it may): https to any host, http only to loopback.
std::string CheckUrl(const std::string& url);
bool IsLoopbackUrl(const std::string& url);

// Runs one request on the calling thread. `progress`, when given, receives (received, expected)
// byte counts; expected is 0 while unknown. `cancel` stops it early.
HttpResult HttpPerform(const HttpRequestOptions& options, const std::atomic<bool>* cancel = nullptr,
                       const std::function<void(std::size_t, std::size_t)>& progress = {});

class HttpRequest {
public:
    static std::shared_ptr<HttpRequest> Start(HttpRequestOptions options);
    ~HttpRequest();  // cancels a request still running and waits for its thread
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // 0..1, never going down; 1 once done. Unknown sizes read 0 until done.
    float progress() const { return isDone() ? 1.f : progress_.load(std::memory_order_relaxed); }
    // Valid once isDone().
    const HttpResult& result() const { return result_; }
    const std::string& url() const { return options_.url; }
    void Cancel() { cancel_ = true; }
    // Blocks the calling thread until done or `seconds` passed; returns isDone(). For tools and
    // tests, never for a frame.
    bool Wait(double seconds) const;

private:
    friend struct BrowserFetch;  // the browser build's transfer fills the result
    explicit HttpRequest(HttpRequestOptions options) : options_(std::move(options)) {}
    HttpRequestOptions options_;
    HttpResult result_;
    std::atomic<bool> done_{false}, cancel_{false};
    std::atomic<float> progress_{0.f};
    mutable std::mutex doneMutex_;
    mutable std::condition_variable doneSignal_;
    std::thread worker_;
};

}  // namespace engine
