// A tiny HTTP server on 127.0.0.1 for tests of web requests: it answers HEAD
// "/ok" with 200 and every other request with 404, one request per connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

// A listening socket on 127.0.0.1 with a free port.
inline int Listen(int& port) {
    // The zeroed address leaves the port at 0, which makes the system pick a free one; getsockname
    // then reads back which. On failure the result is -1 and `port` is left as it was.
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

class TinyHttpServer {
public:
    TinyHttpServer() : fd_(Listen(port_)), thread_([this] { Serve(); }) {}
    // The thread must end before the socket it polls is closed. When idle it notices the flag
    // within about 20 ms, the poll timeout.
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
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
            // A request may arrive in pieces, so reading goes on to the blank line that ends the
            // headers, or until the client closes or a read fails.
            while (request.find("\r\n\r\n") == std::string::npos &&
                   (n = read(c, buf, sizeof buf)) > 0)
                request.append(buf, static_cast<size_t>(n));
            // The space after the path makes the match exact: "HEAD /okay" gets 404.
            bool ok = request.rfind("HEAD /ok ", 0) == 0;
            std::string reply = std::string("HTTP/1.1 ") + (ok ? "200 OK" : "404 Not Found") +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ssize_t written = write(c, reply.data(), reply.size());
            (void)written;
            close(c);
        }
    }
    // Declaration order matters: Listen writes port_ while fd_ is initialised, and the thread
    // starts last, once the members it uses exist.
    int port_ = 0;
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
