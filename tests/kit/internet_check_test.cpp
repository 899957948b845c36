#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Host : Behaviour {};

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

std::string Url(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Answers HEAD "/ok" with 200 and every other request with 404.
class TinyHttpServer {
public:
    TinyHttpServer() : fd_(Listen(port_)), thread_([this] { Serve(); }) {}
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    int port() const { return port_; }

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

class InternetCheckTest : public ::testing::Test {
protected:
    void SetUp() override { host = w->CreateObject("host")->AddBehaviour<Host>(); }

    // Runs the check, stepping frames (with a little real time each) until it answers.
    std::optional<bool> Check(const std::string& url, int timeout) {
        std::optional<bool> answer;
        CoroutineTemplate::CheckInternetConnection(
            *host, [&](bool ok) { answer = ok; }, timeout, url);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answer && std::chrono::steady_clock::now() < end) {
            w.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    }

    TestWorld w;
    Host* host = nullptr;
};

TEST_F(InternetCheckTest, OnlyA200AnswerCountsAsConnected) {
    TinyHttpServer server;
    EXPECT_EQ(Check(Url(server.port(), "/ok"), 5), true);
    EXPECT_EQ(Check(Url(server.port(), "/missing"), 5), false);
}

TEST_F(InternetCheckTest, RefusedAndSilentServersGiveFalse) {
    int refusedPort = 0;
    close(Listen(refusedPort));
    EXPECT_EQ(Check(Url(refusedPort, "/"), 5), false);

    int silentPort = 0;
    int silent = Listen(silentPort);
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(Check(Url(silentPort, "/"), 1), false);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(900));
    close(silent);
}

TEST_F(InternetCheckTest, TheCheckIsARoutineOfItsOwner) {
    TinyHttpServer server;
    std::optional<bool> answer;
    auto item = CoroutineTemplate::CheckInternetConnection(
        *host, false, [&](bool ok) { answer = ok; }, 5, Url(server.port(), "/ok"));
    EXPECT_FALSE(item->Coroutine().valid()) << "a chain link that is not a head waits";
    item->Start();
    host->object().SetActive(false);
    for (int i = 0; i < 200 && !answer; ++i) {
        w.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(answer) << "it ends with its owner's object";
}

} // namespace
