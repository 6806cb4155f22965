// An HTTP server on 127.0.0.1 at a port the system picks, serving the answers the services must
// cope with: good, partial, malformed, oversized, slow, missing (404), failing (500) and
// redirecting. With a certificate and key it speaks TLS instead.
#pragma once
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

// Runs an httplib server on a thread of its own for as long as the object lives, so that tests can
// aim a real HTTP client at it. Construction registers the built-in routes, binds a port and
// returns once the server is running; Put and PutGated register further GET routes for one test.
// Handlers run on the server's threads, so the hit counts, the received forms and the two flags
// are shared under mutex_, and release_ wakes the handlers that wait. Destruction has to raise
// stopping_ before it stops and joins, or a waiting handler would hold it up.
class LoopbackServer {
public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) { Serve(); }
    // SSLServer derives from Server, so everything after construction works through the base
    // pointer.
    LoopbackServer(X509* cert, EVP_PKEY* key) : server_(std::make_unique<httplib::SSLServer>(cert, key)) { Serve(); }
    ~LoopbackServer() {
        {
            // The flag changes under the lock so that a handler caught between testing its
            // condition and falling asleep cannot miss the wake-up below.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        release_.notify_all();
        // stop() makes listen_after_bind return, without which the join would block for good. The
        // listen call also waits for handlers still running, which is why they are released first.
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    // The path must bring its leading slash. Another host name reaches the same server under a
    // name its certificate may not cover, e.g. "localhost".
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(port_) + path;
    }
    // Serves `body` at `path` (GET).
    void Put(const std::string& path, std::string body, int status = 200) {
        // httplib tries routes in the order they were registered, so a second Put for the same
        // path does not replace the first answer. The lambda owns the body, as it outlives this
        // call.
        server_->Get(path, [body = std::move(body), status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // Serves `body` at `path` only once the test opens the gate (OpenGate), to order answers.
    void PutGated(const std::string& path, std::string body) {
        server_->Get(path, [this, body = std::move(body)](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The wait gives up the mutex while it sleeps, so other requests are still counted.
            // After 20 seconds or at shutdown the body is sent even though the gate is closed.
            release_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_ || stopping_; });
            res.set_content(body, "application/json");
        });
    }
    // One gate serves every gated path and stays open: later requests pass at once, because the
    // condition is tested before sleeping.
    void OpenGate() {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        release_.notify_all();
    }
    // Requests seen, by path.
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path that was never requested reads 0, because operator[] inserts a zero entry.
        return hits_[path];
    }
    // Returns a copy made under the lock, so the caller can read it while uploads go on.
    std::vector<std::map<std::string, std::string>> forms() {
        std::lock_guard lock(mutex_);
        return forms_;
    }

private:
    void Serve() {
        tls_ = dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr;
        auto& s = *server_;
        // Counted before the answer is sent: a client that has its answer always finds its hit.
        s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            // Unhandled passes the request on to the routes. A path without a route is therefore
            // counted too, as is each step of a redirect to this server.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        s.Get("/good.txt", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/malformed.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"inter_delay\": 30,", "application/json");
        });
        // Promises 1000 bytes, sends 100 and hangs up.
        s.Get("/partial.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call, at offset 0, writes 100 blanks and returns false, which makes
                // httplib drop the connection with 900 bytes outstanding.
                if (offset > 0) return false;
                const std::string part(100, ' ');
                sink.write(part.data(), part.size());
                return false;
            });
        });
        s.Get("/oversized.json", [](const httplib::Request&, httplib::Response& res) {
            // 70 * 1024 + 2 = 71682 bytes, above a cap of 64 KiB (65536), with the length
            // announced in the header.
            res.set_content(std::string(70 * 1024, ' ') + "{}", "application/json");
        });
        // The same without a length up front: the cap must hold while the bytes arrive.
        s.Get("/oversized-chunked.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                // 25 blocks of 8 KiB reach 204800 bytes; only then does done() end the chunked
                // answer properly.
                if (offset >= 200 * 1024) {
                    sink.done();
                    return true;
                }
                const std::string block(8 * 1024, ' ');
                sink.write(block.data(), block.size());
                return true;
            });
        });
        // A few bytes, then nothing until the server stops (GET and POST).
        auto stall = [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // The first call sends 4 bytes, so the client has a status and a started body; the
                // next call arrives with offset 4 and stalls.
                if (offset == 0) {
                    sink.write("wait", 4);
                    return true;
                }
                std::unique_lock lock(mutex_);
                // OpenGate signals the same condition variable, but this predicate looks at
                // stopping_ alone, so opening the gate does not end the stall.
                release_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
                return false;
            });
        };
        s.Get("/slow", stall);
        s.Post("/slow", stall);
        s.Get(R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The pattern admits digits only, so stoi has a number to read. /redirect/2 leads to
            // /redirect/1, /redirect/0 and then /good.txt: three redirects, one more than the
            // number.
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left == 0 ? Url("/good.txt") : Url("/redirect/" + std::to_string(left - 1)));
        });
        s.Get("/redirect-plain-http", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://example.com/good.txt");
        });
        s.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        s.Get("/bundle", [](const httplib::Request&, httplib::Response& res) {
            constexpr size_t kSize = 4 * 1024 * 1024;
            res.set_content_provider(kSize, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                // 4 MiB goes out as 64 blocks of 64 KiB, so the client sees the body grow in
                // steps; min keeps a block from passing the announced length.
                const std::string block(std::min<size_t>(64 * 1024, kSize - offset), 'b');
                sink.write(block.data(), block.size());
                return true;
            });
        });
        s.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            std::map<std::string, std::string> form;
            // params may hold a key more than once; the map keeps the last value.
            for (const auto& [k, v] : req.params) form[k] = v;
            // The form is stored before the answer goes out, so a client that has its "ok" finds
            // it in forms().
            std::lock_guard lock(mutex_);
            forms_.push_back(form);
            res.set_content("ok", "text/plain");
        });
        s.Post("/upload-fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // port_ is set before the thread starts and does not change afterwards, so handlers read
        // it without the lock.
        port_ = s.bind_to_any_port("127.0.0.1");
        // The constructor then waits for is_running(), so that a destructor following at once
        // finds a running server to stop.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::yield();
    }

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool stopping_ = false, gateOpen_ = false;
    std::map<std::string, int> hits_;
    std::vector<std::map<std::string, std::string>> forms_;
};

}  // namespace testing_http
