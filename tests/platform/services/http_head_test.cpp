/*
 * Runs HEAD requests against local sockets and checks how each one ends. Start returns before the
 * answer is in, and Poll has to be called until it returns true; after that, done means that a
 * response came, whatever its code, and failed means that none did.
 */
#include "platform/services/HttpHead.h"

#include "support/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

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
    // Listen fills in the port it was given; closing the socket at once leaves a port where
    // nothing listens, so the connection is refused.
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
    // The lower bound shows that the request waited for its limit of 1 second and did not fail at
    // once; 100 ms are left for timer slack.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    close(silent);
}

TEST(HttpHeadTest, OnlyHttpAndHttpsAreSpoken) {
    HttpHead request;
    // The result of Start is ignored: whether the scheme is refused there or later, polling must
    // end in failure.
    request.Start("file:///etc/hostname", 1);
    ASSERT_TRUE(PollUntilOver(request, std::chrono::seconds(2)));
    EXPECT_TRUE(request.failed());
    EXPECT_FALSE(request.done());
}

} // namespace
