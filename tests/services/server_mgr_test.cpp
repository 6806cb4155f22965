// The game's download routines against a real server on 127.0.0.1: each reports once, on the main
// thread, in a frame after its request finished, with Error for every kind of failure.
#include <gtest/gtest.h>

#include <thread>

#include "LoopbackServer.h"
#include "engine/harness/Harness.h"
#include "services/ServerMgr.h"

using namespace TalvexFramework;
using testing_http::LoopbackServer;

namespace {

// Runs each download or upload through a real ServerMgr, against an HTTP server in the same
// process. The call returns a request at once; Wait blocks until the worker is done with it, and
// the next h.Step() runs the callback on the thread that steps. A test must therefore wait and
// then step, in that order, before it reads what its callback stored.
class ServerMgrTest : public ::testing::Test {
protected:
    ServerMgrTest() {
        // Far below the 20 seconds that Wait allows, so a request that gets no answer ends as an
        // Error and not as a failed Wait.
        server.requestDefaults.totalTimeout = 1.5;
        server.requestDefaults.connectTimeout = 1.5;
    }
    // Lets the request finish for real, then runs the frame that reports it.
    void Finish(const ServerMgr::Request& request) {
        // ASSERT leaves only this helper: after a failed wait no frame runs, and the caller goes
        // on with its outcome unchanged.
        ASSERT_TRUE(request->Wait(20.0));
        h.Step();
    }
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }

    engine::Harness h;
    LoopbackServer http;
    ServerMgr server{nullptr};
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ServerMgrTest, TextDownloadsSucceedOnlyWithAGoodAnswer) {
    struct Case {
        const char* path;
        HttpRequestCallback outcome;
        const char* text;
    };
    const Case cases[] = {
        {"/good.txt", HttpRequestCallback::Success, "hello"},
        {"/missing", HttpRequestCallback::Error, ""},  // a 404 page is no success
        {"/partial.json", HttpRequestCallback::Error, ""},
        {"/oversized.json", HttpRequestCallback::Error, ""},
        {"/slow", HttpRequestCallback::Error, ""},
        {"/redirect/3", HttpRequestCallback::Error, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int calls = 0;
        HttpRequestCallback outcome{};
        // A failure must overwrite this with an empty text, so a callback that left it alone would
        // show.
        std::string text = "untouched";
        auto request = server.DownloadFromURL(http.Url(c.path), [&](HttpRequestCallback o, const std::string& t) {
            ++calls;
            outcome = o;
            text = t;
            EXPECT_TRUE(OnMainThread());
        });
        ASSERT_TRUE(request->Wait(20.0));
        EXPECT_EQ(calls, 0);  // reported by the frame loop, not by the worker
        h.Step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(text, c.text);
        // Three more frames show that a finished request is not reported a second time.
        h.Step(3);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ServerMgrTest, UploadPostsTheFormAndReportsTheServersAnswer) {
    HttpRequestCallback outcome{};
    // Unescaped, the "&" and "=" in the note would split it into note=a and b=c d.
    Finish(server.IeUpload(http.Url("/upload"), {{"event", "BuyPack_packGem1"}, {"note", "a&b=c d"}},
                           [&](HttpRequestCallback o) { outcome = o; }));
    EXPECT_EQ(outcome, HttpRequestCallback::Success);
    ASSERT_EQ(http.forms().size(), 1u);
    EXPECT_EQ(http.forms()[0].at("event"), "BuyPack_packGem1");
    EXPECT_EQ(http.forms()[0].at("note"), "a&b=c d");  // escaped on the way, whole on arrival

    // outcome still holds Success from the first upload, so Error can only come from this
    // callback.
    Finish(server.IeUpload(http.Url("/upload-fail"), {}, [&](HttpRequestCallback o) { outcome = o; }));
    EXPECT_EQ(outcome, HttpRequestCallback::Error);
}

TEST_F(ServerMgrTest, BundleProgressRisesEveryFrameToOneThenTheRequestIsHandedOver) {
    std::vector<float> progress;
    const engine::HttpRequest* finished = nullptr;
    auto request = server.DownloadAssetbundle(
        http.Url("/bundle"), [&](const engine::HttpRequest& r) { finished = &r; },
        [&](float p) { progress.push_back(p); });
    while (!finished) {
        // A short wait, so that frames run while the bundle is still arriving; a full wait would
        // leave one frame to report everything.
        request->Wait(0.002);
        h.Step();
    }
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed: a frame in which nothing arrived may repeat the last value.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_TRUE(finished->result().ok());
    EXPECT_EQ(finished->result().body.size(), 4u * 1024 * 1024);
}

TEST_F(ServerMgrTest, ImageDownloadsSayWhetherTheyWorked) {
    for (const auto& [path, expected] : {std::pair{"/good.txt", HttpRequestCallback::Success},
                                         std::pair{"/missing", HttpRequestCallback::Error}}) {
        SCOPED_TRACE(path);
        HttpRequestCallback outcome{};
        long status = 0;
        Finish(server.DownloadImageServer(http.Url(path), [&](const engine::HttpRequest& r, HttpRequestCallback o) {
            outcome = o;
            status = r.result().status;
        }));
        EXPECT_EQ(outcome, expected);
        EXPECT_NE(status, 0);  // the request itself is still handed over
    }
}

}  // namespace
