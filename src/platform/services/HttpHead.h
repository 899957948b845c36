// One HTTP HEAD request, driven without threads: Start it, then Poll it once
// per frame until it is over, and read its outcome.
#pragma once

#include <memory>
#include <string>

class HttpHead {
public:
    HttpHead();
    ~HttpHead();
    HttpHead(const HttpHead&) = delete;
    HttpHead& operator=(const HttpHead&) = delete;

    // Sends a HEAD request to an http:// or https:// `url`, giving up after
    // `timeoutSeconds` (0: no limit). False when it cannot be sent.
    bool Start(const std::string& url, int timeoutSeconds);
    // Advances the transfer without blocking; true once it is over.
    bool Poll();

    // Over with a response (any status code).
    bool done() const { return state_ == State::Done; }
    // Over without a response: not sent, refused, timed out, protocol error.
    bool failed() const { return state_ == State::Failed; }
    // The response's status code, 0 without a response.
    int statusCode() const { return statusCode_; }
    // Why it failed, for the log.
    const std::string& error() const { return error_; }

private:
    enum class State { Idle, Pending, Done, Failed };
    struct Transfer;
    void Fail(std::string why);

    std::unique_ptr<Transfer> transfer_;
    State state_ = State::Idle;
    int statusCode_ = 0;
    std::string error_;
};
