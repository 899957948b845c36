#include "platform/services/HttpHead.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// A listening socket on 127.0.0.1 with a free port.
int Listen(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 8) != 0) return -1;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Answers "/ok" with 200 and every other path with 404, one request per connection.
class TinyHttpServer {
public:
    TinyHttpServer() : fd_(Listen(port_)), thread_([this] { Serve(); }) {}
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[512];
            ssize_t n;
            while (request.find("\r\n\r\n") == std::string::npos &&
                   (n = read(c, buf, sizeof buf)) > 0)
                request.append(buf, static_cast<size_t>(n));
            bool ok = request.rfind("HEAD /ok ", 0) == 0;
            std::string reply = std::string("HTTP/1.1 ") + (ok ? "200 OK" : "404 Not Found") +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ssize_t written = write(c, reply.data(), reply.size());
            (void)written;
            close(c);
        }
    }
    int port_ = 0;
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Polls once per millisecond, as a frame loop would, up to `limit`.
bool PollUntilOver(HttpHead& request, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!request.Poll()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(HttpHeadTest, ReportsTheStatusCodeOfAResponse) {
    TinyHttpServer server;
    for (auto [path, code] : {std::pair{"/ok", 200}, std::pair{"/missing", 404}}) {
        HttpHead request;
        ASSERT_TRUE(request.Start(server.Url(path), 5));
        ASSERT_TRUE(PollUntilOver(request, std::chrono::seconds(5)));
        EXPECT_TRUE(request.done()) << path;
        EXPECT_FALSE(request.failed());
        EXPECT_EQ(request.statusCode(), code);
    }
}

TEST(HttpHeadTest, ARefusedConnectionFails) {
    int port = 0;
    close(Listen(port));
    HttpHead request;
    ASSERT_TRUE(request.Start("http://127.0.0.1:" + std::to_string(port) + "/", 5));
    ASSERT_TRUE(PollUntilOver(request, std::chrono::seconds(5)));
    EXPECT_TRUE(request.failed());
    EXPECT_EQ(request.statusCode(), 0);
    EXPECT_FALSE(request.error().empty());
}

TEST(HttpHeadTest, AServerThatNeverAnswersTimesOut) {
    int port = 0;
    int silent = Listen(port); // the kernel accepts; nobody answers
    HttpHead request;
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(request.Start("http://127.0.0.1:" + std::to_string(port) + "/", 1));
    ASSERT_TRUE(PollUntilOver(request, std::chrono::seconds(5)));
    auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_TRUE(request.failed());
    EXPECT_GE(took, std::chrono::milliseconds(900));
    close(silent);
}

TEST(HttpHeadTest, OnlyHttpAndHttpsAreSpoken) {
    HttpHead request;
    request.Start("file:///etc/hostname", 1);
    ASSERT_TRUE(PollUntilOver(request, std::chrono::seconds(2)));
    EXPECT_TRUE(request.failed());
    EXPECT_FALSE(request.done());
}

} // namespace
