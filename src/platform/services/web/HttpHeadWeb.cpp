// HttpHead in the browser: the request goes through the page's XMLHttpRequest
// (emscripten_fetch), so the browser's same-origin and CORS rules apply; a
// server that does not allow the page's origin looks like no answer at all.
#include "platform/services/HttpHead.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstdio>
#include <string_view>

namespace {

// One request in flight. The browser answers on its own event loop, between
// frames; the callback records the outcome, which Poll reads. Closing a
// request still in flight would free memory its answer is later written to,
// so a request whose HttpHead is gone is left to finish and freed then.
struct Request {
    bool over = false;
    bool orphaned = false;
    int status = 0; // 0: no response
};

void Finished(emscripten_fetch_t* fetch) {
    auto* r = static_cast<Request*>(fetch->userData);
    // Closing an unfinished request (a timeout) reports it once more: ignored.
    if (r->over) return;
    r->over = true;
    // A response with any status counts; readyState 4 with status 0 is a
    // network error or a refused CORS check.
    const int status = fetch->readyState == 4 ? fetch->status : 0;
    emscripten_fetch_close(fetch);
    if (r->orphaned)
        delete r;
    else
        r->status = status;
}

bool IsHttpUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

} // namespace

struct HttpHead::Transfer {
    Request* request = new Request;
    std::string url;
    double startMs = 0;
    int timeoutSeconds = 0;

    ~Transfer() {
        if (request->over)
            delete request;
        else
            request->orphaned = true;
    }
};

HttpHead::HttpHead() = default;
HttpHead::~HttpHead() = default;

void HttpHead::Fail(std::string why) {
    transfer_.reset();
    state_ = State::Failed;
    error_ = std::move(why);
}

bool HttpHead::Start(const std::string& url, int timeoutSeconds) {
    transfer_ = std::make_unique<Transfer>();
    statusCode_ = 0;
    error_.clear();
    state_ = State::Pending;
    if (!IsHttpUrl(url)) {
        Fail("the HEAD request to " + url + " could not be set up: only http and https are used");
        return false;
    }
    Transfer& t = *transfer_;
    t.url = url;
    t.timeoutSeconds = timeoutSeconds;
    t.startMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", "HEAD");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = timeoutSeconds > 0 ? static_cast<unsigned>(timeoutSeconds) * 1000u : 0;
    attr.userData = t.request;
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    if (!emscripten_fetch(&attr, url.c_str())) {
        t.request->over = true; // nothing will call back
        Fail("the HEAD request to " + url + " could not be set up");
        return false;
    }
    return true;
}

bool HttpHead::Poll() {
    if (state_ != State::Pending) return true;
    Transfer& t = *transfer_;
    if (!t.request->over) return false;
    if (t.request->status != 0) {
        statusCode_ = t.request->status;
        state_ = State::Done;
        transfer_.reset();
        return true;
    }
    const double seconds = (emscripten_get_now() - t.startMs) / 1000.0;
    if (t.timeoutSeconds > 0 && seconds >= t.timeoutSeconds - 0.05)
        Fail("Timeout was reached after " + std::to_string(t.timeoutSeconds) + " s");
    else
        Fail("no answer from " + t.url + " (unreachable, or its server does not allow this page)");
    return true;
}
