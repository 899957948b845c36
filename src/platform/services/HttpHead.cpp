/*
 * Runs one HEAD request on libcurl's multi interface, calling the library through a table of
 * functions looked up at run time. Start puts one easy handle into a multi handle of its own, and
 * each Poll lets curl advance it and checks for the finishing message. Once the outcome is known
 * the handles are freed, and only the state, status code and error text remain. Failures in both
 * go through Fail.
 */
#include "platform/services/HttpHead.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace {

// libcurl is opened the first time a request is made rather than linked: it
// brings some thirty libraries (TLS, Kerberos, LDAP, ...) that every start
// would otherwise map and relocate before the first frame, and most runs make
// no request at all.
#ifdef __APPLE__
constexpr const char* kCurlLibrary = "libcurl.4.dylib";
#else
constexpr const char* kCurlLibrary = "libcurl.so.4";
#endif

// The signatures must match curl's own declarations by hand: dlsym returns untyped addresses, so
// the compiler cannot catch a mismatch. Check `ok` before calling through a pointer, as they stay
// null without the library.
struct Curl {
    bool ok = false;
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
};

// Opened and started once, on first use; `ok` is false without the library.
const Curl& TheCurl() {
    // A static local is initialised once even with several threads calling. A failure is kept too,
    // so a missing library is not looked for again in this run.
    static const Curl curl = [] {
        Curl c;
        // RTLD_NOW resolves the library's symbols here, so an unresolved function fails this open
        // instead of a later call.
        void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) return c;
        bool all = true;
        auto load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            // One missing function makes the whole table unusable, even if later ones load.
            all = all && fn;
        };
        load(c.global_init, "curl_global_init");
        load(c.easy_init, "curl_easy_init");
        load(c.easy_setopt, "curl_easy_setopt");
        load(c.easy_getinfo, "curl_easy_getinfo");
        load(c.easy_strerror, "curl_easy_strerror");
        load(c.easy_cleanup, "curl_easy_cleanup");
        load(c.multi_init, "curl_multi_init");
        load(c.multi_add_handle, "curl_multi_add_handle");
        load(c.multi_remove_handle, "curl_multi_remove_handle");
        load(c.multi_perform, "curl_multi_perform");
        load(c.multi_info_read, "curl_multi_info_read");
        load(c.multi_cleanup, "curl_multi_cleanup");
        // The library stays loaded for the rest of the run.
        c.ok = all && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return c;
    }();
    return curl;
}

} // namespace

struct HttpHead::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // The easy handle leaves the multi handle before either is freed, the order libcurl asks for.
    // Either may be null when Start failed halfway.
    ~Transfer() {
        const Curl& curl = TheCurl();
        if (multi && easy) curl.multi_remove_handle(multi, easy);
        if (easy) curl.easy_cleanup(easy);
        if (multi) curl.multi_cleanup(multi);
    }
};

HttpHead::HttpHead() = default;
// Defined here, where Transfer is complete. Destroying a pending request abandons it.
HttpHead::~HttpHead() = default;

// Frees the transfer, so a reference to it held by the caller dangles afterwards: Start and Poll
// return straight after calling this.
void HttpHead::Fail(std::string why) {
    transfer_.reset();
    state_ = State::Failed;
    error_ = std::move(why);
}

bool HttpHead::Start(const std::string& url, int timeoutSeconds) {
    const Curl& curl = TheCurl();
    if (!curl.ok) {
        Fail(std::string("the HTTP client is missing: ") + kCurlLibrary + " cannot be loaded");
        return false;
    }
    // Replacing the transfer abandons a request still pending, and the lines below clear the
    // previous outcome, so one object can be used again.
    transfer_ = std::make_unique<Transfer>();
    statusCode_ = 0;
    error_.clear();
    state_ = State::Pending;
    Transfer& t = *transfer_;
    t.multi = curl.multi_init();
    t.easy = curl.easy_init();
    if (!t.multi || !t.easy) {
        Fail("the HTTP client could not be created");
        return false;
    }
    // The chain stops at the first refused option. Curl reads numeric options as long through
    // varargs, hence 1L and the cast. NOBODY turns the request into a HEAD, and NOSIGNAL keeps
    // curl from using signals for timeouts. Redirects are not followed, so a 301 is reported as
    // the status code itself.
    bool ok =
        curl.easy_setopt(t.easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl.easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl.easy_setopt(t.easy, CURLOPT_NOBODY, 1L) == CURLE_OK &&
        curl.easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl.easy_setopt(t.easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds)) == CURLE_OK &&
        curl.multi_add_handle(t.multi, t.easy) == CURLM_OK;
    if (!ok) {
        Fail("the HEAD request to " + url + " could not be set up");
        return false;
    }
    return true;
}

bool HttpHead::Poll() {
    // Also true before any Start. Past this line `transfer_` is set, because it exists only while
    // the state is Pending.
    if (state_ != State::Pending) return true;
    const Curl& curl = TheCurl();
    Transfer& t = *transfer_;
    int running = 0;
    if (curl.multi_perform(t.multi, &running) != CURLM_OK) {
        Fail("the HTTP client failed");
        return true;
    }
    int left = 0;
    // Completion is read from the message queue, not from `running`, because the message also
    // carries the result.
    while (CURLMsg* msg = curl.multi_info_read(t.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURLcode result = msg->data.result;
        if (result != CURLE_OK) {
            Fail(curl.easy_strerror(result));
            return true;
        }
        // Must be a long, as curl writes one through the pointer. An error status such as 404
        // still counts as Done, since a response did arrive.
        long code = 0;
        curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        statusCode_ = static_cast<int>(code);
        state_ = State::Done;
        // Comes last because it frees the easy handle that the status code was read from.
        transfer_.reset();
        return true;
    }
    return false;
}
