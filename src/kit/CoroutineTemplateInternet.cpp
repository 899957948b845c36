/*
 * Reports whether a server can be reached as a single bool, spreading the wait over frames instead
 * of blocking, and offers the same routine as a plain item or a chain item.
 */
#include "kit/CoroutineTemplateInternet.h"

#include "kit/CoroutineTemplateWait.h"
#include "platform/core/Log.h"
#include "platform/services/HttpHead.h"

namespace CoroutineTemplate {

Routine CheckInternetConnection(std::function<void(bool)> callback, int timeout,
                                std::string echoServer) {
    auto request = std::make_unique<HttpHead>();
    // If Start returns false, polling is skipped, but a given callback still gets its answer.
    if (request->Start(echoServer, timeout))
        while (!request->Poll())
            co_await NextFrame();
    // Both conditions are needed, so even a finished request with status 204 counts as false.
    bool result = request->done() && request->statusCode() == 200;
    // The request is released before the callback runs, which is why the result is read first.
    request.reset();
    if (callback)
        callback(result);
    else
        Log::Error("CheckInternetConnection was given no callback");
}

std::shared_ptr<CoroutineItem> CheckInternetConnection(Behaviour& owner,
                                                       std::function<void(bool)> callback,
                                                       int timeout, std::string echoServer) {
    return Run(owner, CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)));
}

std::shared_ptr<CoroutineChainItem> CheckInternetConnection(Behaviour& owner, bool chainHead,
                                                            std::function<void(bool)> callback,
                                                            int timeout, std::string echoServer) {
    return Chain(owner, chainHead,
                 CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)));
}

} // namespace CoroutineTemplate
