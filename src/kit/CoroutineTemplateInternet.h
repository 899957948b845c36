// The internet check: a HEAD request to an echo server, answered by a callback.
#pragma once

#include "kit/CoroutineChainItem.h"
#include "kit/CoroutineItem.h"

#include <functional>
#include <memory>
#include <string>

namespace CoroutineTemplate {

// The server asked by default: a well-known public web server that answers
// HEAD requests with 200. This is the one place to change it.
inline constexpr const char* defaultEchoServer = "https://www.example.com";

// Sends HEAD to `echoServer` with a timeout of `timeout` seconds, polls it once
// per frame and calls `callback(true)` only for a response with status 200.
Routine CheckInternetConnection(std::function<void(bool)> callback, int timeout = 5,
                                std::string echoServer = defaultEchoServer);
std::shared_ptr<CoroutineItem> CheckInternetConnection(Behaviour& owner,
                                                       std::function<void(bool)> callback,
                                                       int timeout = 5,
                                                       std::string echoServer = defaultEchoServer);
std::shared_ptr<CoroutineChainItem>
CheckInternetConnection(Behaviour& owner, bool chainHead, std::function<void(bool)> callback,
                        int timeout = 5, std::string echoServer = defaultEchoServer);

} // namespace CoroutineTemplate
