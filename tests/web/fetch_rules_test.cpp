// The browser build's download rules: the same verdict on every address as the desktop client,
// and the game's verdict on what the browser's fetch brought back (size cap, time-outs, status,
// the address a redirect landed on).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/platform/web/FetchRules.h"

namespace {

using engine::HttpError;
using engine::web::FetchEnd;

TEST(FetchRules, AddressesGetTheDesktopClientsVerdict) {
    const char* urls[] = {
        "https://cdn.example.org/Adc/dunemark_android.json",
        "HTTPS://CDN.EXAMPLE.ORG/a",
        "https://user:secret@cdn.example.org:8443/a?b=c#d",
        "http://127.0.0.1:8080/config.json",
        "http://127.1.2.3/",
        "http://localhost/a",
        "http://LOCALHOST:9/a",
        "http://[::1]:8080/a",
        "http://cdn.example.org/a",
        "http://127.0.0.1.example.org/a",
        "http://localhost.example.org/a",
        "http://example.org@127.0.0.1/a",
        "http://127.0.0.1@example.org/a",
        "http://10.0.0.1/a",
        "ftp://127.0.0.1/a",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "cdn.example.org/a",
        "",
        "https://",
        "http://127.0.0.1:99999/a",
        "http://[::1/a",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        EXPECT_EQ(engine::web::WhyRefused(url), engine::CheckUrl(url));
        EXPECT_EQ(engine::web::WhyRefused(url).empty() && engine::web::ParseUrl(url).ok &&
                      engine::web::IsLoopbackHost(engine::web::ParseUrl(url).host),
                  engine::CheckUrl(url).empty() && engine::IsLoopbackUrl(url));
    }
}

TEST(FetchRules, TheBrowsersAnswerIsJudgedByTheGamesRules) {
    engine::HttpRequestOptions o;
    o.url = "https://cdn.example.org/Adc/dunemark_android.json";
    o.maxBytes = 10;
    struct Case {
        const char* name;
        FetchEnd end;
        HttpError error;
        const char* messagePart;
    };
    const Case cases[] = {
        {"ok", {.status = 200, .body = "{\"a\":1}"}, HttpError::None, ""},
        {"exactly the cap", {.status = 200, .body = std::string(10, 'x')}, HttpError::None, ""},
        {"over the cap, counted here", {.status = 200, .body = std::string(11, 'x')}, HttpError::TooLarge, "over 10 bytes"},
        {"over the cap, stopped by the page", {.status = 200, .tooLarge = true}, HttpError::TooLarge, "over 10 bytes"},
        {"not found", {.status = 404, .body = "nope"}, HttpError::Status, "HTTP 404"},
        {"server error", {.status = 503}, HttpError::Status, "HTTP 503"},
        {"a redirect the browser did not follow", {.status = 302}, HttpError::Protocol, "302"},
        {"time-out", {.status = 200, .timedOut = true}, HttpError::Timeout, "timed out"},
        {"no answer", {.networkError = true, .message = "Failed to fetch"}, HttpError::Connect, "Failed to fetch"},
        {"cancelled", {.status = 200, .body = "x", .cancelled = true}, HttpError::Cancelled, "cancelled"},
        {"redirected to plain http", {.status = 200, .finalUrl = "http://cdn.example.org/a", .body = "x"},
         HttpError::Refused, "plain http"},
        {"redirected to https", {.status = 200, .finalUrl = "https://mirror.example.org/a", .body = "x"},
         HttpError::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::HttpResult r = engine::web::Judge(o, c.end);
        EXPECT_EQ(r.error, c.error) << r.message;
        EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
        EXPECT_EQ(r.ok(), c.error == HttpError::None);
        EXPECT_EQ(r.body.empty(), !r.ok() || c.end.body.empty()) << "a failure hands no body on";
        EXPECT_EQ(r.finalUrl, c.end.finalUrl.empty() ? o.url : c.end.finalUrl);
    }
}

TEST(FetchRules, FormBodiesAndStallLimit) {
    EXPECT_EQ(engine::web::FormEncode({{"event", "level end"}, {"params", "{\"a\":\"x&y=z\"}"}}),
              "event=level%20end&params=%7B%22a%22%3A%22x%26y%3Dz%22%7D");
    EXPECT_EQ(engine::web::FormEncode({{"name", "Zoë-_.~"}}), "name=Zo%C3%AB-_.~");
    EXPECT_EQ(engine::web::FormEncode({}), "");

    engine::HttpRequestOptions o;
    EXPECT_EQ(engine::web::StallSeconds(o), 15.0);
    o.lowSpeedBytesPerSecond = 0;
    EXPECT_EQ(engine::web::StallSeconds(o), 0.0) << "no low-speed limit asked: no stall limit";
}

}  // namespace
