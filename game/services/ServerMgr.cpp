/*
 * Starts HTTP requests and reports how they ended from coroutines. Every public method takes the
 * same path: Begin starts the request, Run schedules a routine that waits for it, and the caller
 * gets the request back at once. Caller and routine share ownership of the request, and a failure
 * is logged before the callback hears of it. Callbacks may be empty.
 */
#include "services/ServerMgr.h"

#include "core/GameMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace TalvexFramework {

namespace {

HttpRequestCallback Outcome(const engine::HttpRequest& r) {
    // Every kind of failure becomes the same Error; the details go to the log through LogFailure.
    return r.result().ok() ? HttpRequestCallback::Success : HttpRequestCallback::Error;
}

void LogFailure(const engine::HttpRequest& r) {
    if (!r.result().ok()) engine::LogWarning("server: " + r.result().message);
}

// Waits for the request, then reports. The request is held by the routine: stopping the routine
// (the root going away) cancels it.
engine::Routine ieFinish(ServerMgr::Request request, std::function<void(const engine::HttpRequest&)> report) {
    auto done = [request] { return request->isDone(); };
    co_await engine::Until(done);
    LogFailure(*request);
    report(*request);
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle after the first suspension, when the caller has moved on.
engine::Routine ieFinishWithProgress(ServerMgr::Request request, std::function<void(const engine::HttpRequest&)> report,
                                     std::function<void(float)> progress) {
    while (!request->isDone()) {
        if (progress) progress(request->progress());
        co_await engine::NextFrame();
    }
    // The closing 1 is sent for a failed request too, so it means finished, not succeeded. A
    // request already done at the first check reports this single value.
    if (progress) progress(1.f);
    LogFailure(*request);
    report(*request);
}

}  // namespace

ServerMgr::Request ServerMgr::Begin(const std::string& url, std::size_t maxBytes, const Form* form) {
    // Works on a copy, so the address, limit and form of one request do not carry over to the
    // next.
    engine::HttpRequestOptions options = requestDefaults;
    options.url = url;
    options.maxBytes = maxBytes;
    // The pointer decides the method, not the contents: an empty form is still sent as a POST.
    if (form) {
        options.form = *form;
        options.post = true;
    }
    return engine::HttpRequest::Start(std::move(options));
}

void ServerMgr::Run(engine::Routine routine) {
    // Without a root the routine goes to the current world's scheduler, so the class also works on
    // its own.
    if (gameMgr)
        gameMgr->StartCoroutine(std::move(routine));
    else
        engine::World::Current().scheduler().Start(std::move(routine));
}

ServerMgr::Request ServerMgr::DownloadFromURL(const std::string& url,
                                              std::function<void(HttpRequestCallback, const std::string&)> callback,
                                              std::size_t maxBytes) {
    Request request = Begin(url, maxBytes, nullptr);
    // On failure the callback gets an empty string and not the body, so an error page is never
    // taken for the text asked for.
    Run(ieFinish(request, [callback = std::move(callback)](const engine::HttpRequest& r) {
        if (!callback) return;
        if (r.result().ok())
            callback(HttpRequestCallback::Success, r.result().body);
        else
            callback(HttpRequestCallback::Error, std::string());
    }));
    return request;
}

ServerMgr::Request ServerMgr::IeUpload(const std::string& url, const Form& form,
                                       std::function<void(HttpRequestCallback)> callback) {
    // The limit here bounds the server's answer, not the form being sent.
    Request request = Begin(url, kMaxTextBytes, &form);
    Run(ieFinish(request, [callback = std::move(callback)](const engine::HttpRequest& r) {
        if (callback) callback(Outcome(r));
    }));
    return request;
}

ServerMgr::Request ServerMgr::DownloadAssetbundle(const std::string& url,
                                                  std::function<void(const engine::HttpRequest&)> callback,
                                                  std::function<void(float)> progressCallbackDownload) {
    Request request = Begin(url, kMaxBundleBytes, nullptr);
    // The callback receives no separate outcome, so it has to test result() before using the body.
    Run(ieFinishWithProgress(
        request,
        [callback = std::move(callback)](const engine::HttpRequest& r) {
            if (callback) callback(r);
        },
        std::move(progressCallbackDownload)));
    return request;
}

ServerMgr::Request ServerMgr::DownloadImageServer(
    const std::string& url, std::function<void(const engine::HttpRequest&, HttpRequestCallback)> callback) {
    Request request = Begin(url, kMaxImageBytes, nullptr);
    Run(ieFinish(request, [callback = std::move(callback)](const engine::HttpRequest& r) {
        if (callback) callback(r, Outcome(r));
    }));
    return request;
}

}  // namespace TalvexFramework
