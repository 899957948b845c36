#include "platform/services/HttpHead.h"

#include <curl/curl.h>

#include <mutex>

struct HttpHead::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    ~Transfer() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpHead::HttpHead() = default;
HttpHead::~HttpHead() = default;

void HttpHead::Fail(std::string why) {
    transfer_.reset();
    state_ = State::Failed;
    error_ = std::move(why);
}

bool HttpHead::Start(const std::string& url, int timeoutSeconds) {
    InitCurlOnce();
    transfer_ = std::make_unique<Transfer>();
    statusCode_ = 0;
    error_.clear();
    state_ = State::Pending;
    Transfer& t = *transfer_;
    t.multi = curl_multi_init();
    t.easy = curl_easy_init();
    if (!t.multi || !t.easy) {
        Fail("the HTTP client could not be created");
        return false;
    }
    bool ok =
        curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(t.easy, CURLOPT_NOBODY, 1L) == CURLE_OK &&
        curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(t.easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds)) == CURLE_OK &&
        curl_multi_add_handle(t.multi, t.easy) == CURLM_OK;
    if (!ok) {
        Fail("the HEAD request to " + url + " could not be set up");
        return false;
    }
    return true;
}

bool HttpHead::Poll() {
    if (state_ != State::Pending) return true;
    Transfer& t = *transfer_;
    int running = 0;
    if (curl_multi_perform(t.multi, &running) != CURLM_OK) {
        Fail("the HTTP client failed");
        return true;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURLcode result = msg->data.result;
        if (result != CURLE_OK) {
            Fail(curl_easy_strerror(result));
            return true;
        }
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        statusCode_ = static_cast<int>(code);
        state_ = State::Done;
        transfer_.reset();
        return true;
    }
    return false;
}
