/*
 * Checks CheckInternetConnection against local sockets: one that answers, one that refuses and one
 * that stays silent. The check runs as a coroutine of a host behaviour, so it advances only while
 * the test steps the world, and its result arrives through a callback. Check wraps that loop for
 * the simple cases, while the ownership test drives the frames itself.
 */
#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"
#include "support/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

struct Host : Behaviour {};

std::string Url(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

class InternetCheckTest : public ::testing::Test {
protected:
    void SetUp() override { host = w->CreateObject("host")->AddBehaviour<Host>(); }

    // Runs the check, stepping frames (with a little real time each) until it answers.
    std::optional<bool> Check(const std::string& url, int timeout) {
        // An empty optional means no answer yet. If the five-second guard runs out it is returned
        // empty, which equals neither true nor false, so the caller's expectation fails instead of
        // hanging.
        std::optional<bool> answer;
        CoroutineTemplate::CheckInternetConnection(
            *host, [&](bool ok) { answer = ok; }, timeout, url);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answer && std::chrono::steady_clock::now() < end) {
            w.Step(1);
            // The request needs real time as well as frames; stepping alone would spin without
            // giving the server a chance.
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
    // Opening and closing a listener at once yields a port where nothing listens any more, so the
    // connection is refused.
    close(Listen(refusedPort));
    EXPECT_EQ(Check(Url(refusedPort, "/"), 5), false);

    int silentPort = 0;
    int silent = Listen(silentPort);
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(Check(Url(silentPort, "/"), 1), false);
    // The elapsed time shows that the false came from the one-second timeout and not from an early
    // failure; 900 ms leaves some slack.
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
    // Deactivating comes before the first step, so the routine has been started but cannot have
    // finished.
    host->object().SetActive(false);
    for (int i = 0; i < 200 && !answer; ++i) {
        w.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(answer) << "it ends with its owner's object";
}

} // namespace
