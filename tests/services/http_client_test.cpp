// The HTTP client's rules against real servers on 127.0.0.1: what counts as success, the size cap,
// the time limits, redirects, the address policy, and certificate checks over TLS.
#include <gtest/gtest.h>

#include <filesystem>

#include "LoopbackServer.h"
#include "TestCertificate.h"
#include "engine/platform/HttpClient.h"

using engine::HttpError;
using testing_http::LoopbackServer;

namespace {

engine::HttpRequestOptions Options(const std::string& url, size_t maxBytes = 64 * 1024) {
    engine::HttpRequestOptions options;
    options.url = url;
    options.maxBytes = maxBytes;
    options.totalTimeout = 1.5;  // the slow answer must give up in the test's time
    options.connectTimeout = 2.0;
    return options;
}

TEST(HttpClientTest, AnswersOfEveryKind) {
    LoopbackServer server;
    struct Case {
        const char* path;
        HttpError error;
        const char* body;  // checked when not null
    };
    const Case cases[] = {
        {"/good.txt", HttpError::None, "hello"},
        {"/malformed.json", HttpError::None, "{\"inter_delay\": 30,"},  // the client does not read JSON
        {"/partial.json", HttpError::Protocol, ""},
        {"/oversized.json", HttpError::TooLarge, ""},
        {"/oversized-chunked.json", HttpError::TooLarge, ""},
        {"/slow", HttpError::Timeout, ""},
        {"/missing", HttpError::Status, ""},
        {"/redirect/2", HttpError::None, "hello"},  // three hops in all
        {"/redirect/3", HttpError::Refused, ""},    // four
        {"/redirect-plain-http", HttpError::Refused, ""},
        {"/redirect-file", HttpError::Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::HttpResult r = engine::HttpPerform(Options(server.Url(c.path)));
        EXPECT_EQ(r.error, c.error) << r.message;
        if (c.body) {
            EXPECT_EQ(r.body, c.body);
        }
        if (!r.ok()) {
            EXPECT_FALSE(r.message.empty());
        }
    }
    EXPECT_EQ(engine::HttpPerform(Options(server.Url("/missing"))).status, 404);
    // A stalled answer is also cut by the low-speed limit, well before the total one.
    auto stalled = Options(server.Url("/slow"));
    stalled.totalTimeout = 30.0;
    stalled.lowSpeedSeconds = 1;
    EXPECT_EQ(engine::HttpPerform(stalled).error, HttpError::Timeout);
    EXPECT_EQ(server.Hits("/good.txt"), 2);  // once directly, once at the end of the redirects
}

TEST(HttpClientTest, AServerThatIsGoneIsAConnectionError) {
    int port;
    {
        LoopbackServer server;
        port = server.port();
    }
    const auto r = engine::HttpPerform(Options("http://127.0.0.1:" + std::to_string(port) + "/good.txt"));
    EXPECT_EQ(r.error, HttpError::Connect) << r.message;
}

TEST(HttpClientTest, OnlyHttpsLeavesTheMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.example.org/Adc/dunemark_android.json", true},
        {"http://cdn.example.org/Adc/dunemark_android.json", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost:8080/x", true},
        {"http://[::1]:8080/x", true},
        {"http://127.0.0.1.example.org/x", false},
        {"http://128.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/x", false},
        {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::CheckUrl(c.url).empty(), c.allowed) << c.url;
    // A refused address is never contacted.
    const auto r = engine::HttpPerform(Options("http://cdn.example.org/x"));
    EXPECT_EQ(r.error, HttpError::Refused);
}

TEST(HttpClientTest, AnAsyncRequestReportsRisingProgressAndCanBeCancelled) {
    LoopbackServer server;
    auto options = Options(server.Url("/bundle"), 32 << 20);
    auto request = engine::HttpRequest::Start(options);
    float last = 0.f;
    bool fell = false;
    while (!request->Wait(0.001)) {
        const float p = request->progress();
        fell |= p < last;
        last = p;
    }
    EXPECT_FALSE(fell);
    EXPECT_EQ(request->progress(), 1.f);
    ASSERT_TRUE(request->result().ok()) << request->result().message;
    EXPECT_EQ(request->result().body.size(), 4u * 1024 * 1024);

    auto slow = Options(server.Url("/slow"));
    slow.totalTimeout = 30.0;
    auto stalled = engine::HttpRequest::Start(slow);
    stalled->Cancel();
    ASSERT_TRUE(stalled->Wait(5.0));
    EXPECT_EQ(stalled->result().error, HttpError::Cancelled);
}

class HttpTlsTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("morrowfen-tls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    HttpTlsTest() { std::filesystem::create_directories(dir); }
    ~HttpTlsTest() override { std::filesystem::remove_all(dir); }
};

TEST_F(HttpTlsTest, TheServerIsTrustedOnlyThroughTheTestsCaAndOnlyForItsOwnAddress) {
    testing_http::TestCertificate cert(dir);
    LoopbackServer server(cert.cert(), cert.key());

    auto options = Options(server.Url("/good.txt"));
    const auto untrusted = engine::HttpPerform(options);  // the system's store knows nothing of it
    EXPECT_EQ(untrusted.error, HttpError::Tls) << untrusted.message;

    options.caFile = cert.caFile();
    const auto trusted = engine::HttpPerform(options);
    EXPECT_EQ(trusted.error, HttpError::None) << trusted.message;
    EXPECT_EQ(trusted.body, "hello");

    // The certificate names 127.0.0.1 only: the same server by another name fails the host check.
    options.url = server.Url("/good.txt", "localhost");
    const auto wrongName = engine::HttpPerform(options);
    EXPECT_EQ(wrongName.error, HttpError::Tls) << wrongName.message;

    // The CA can also come from the process-wide setting.
    engine::HttpSettings::SetCaFile(cert.caFile());
    const auto viaSetting = engine::HttpPerform(Options(server.Url("/good.txt")));
    engine::HttpSettings::SetCaFile(std::nullopt);
    EXPECT_EQ(viaSetting.error, HttpError::None) << viaSetting.message;
}

}  // namespace
