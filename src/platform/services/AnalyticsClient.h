// The analytics client: progression events queued as rows of the table
// `analytics_events` in the key-value store's database, for a sender to pick up.
#pragma once

#include "platform/core/WorldSystem.h"

#include <string>

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail", as stored in the queue.
const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsClient : public WorldSystem {
public:
    // The queue keeps the newest events up to this many; older ones are dropped.
    static constexpr int kMaxQueuedEvents = 10000;
    // Makes the queue table in the world's KeyValueStore; false (with an error
    // line) when the world has no store or the table cannot be made.
    bool Initialize();
    bool initialized() const { return initialized_; }
    // Queues one event stamped with the current UTC time, dropping the oldest
    // when the queue is full. Events before
    // Initialize, or without a store, are dropped with a warning.
    bool ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                          const std::string& progression2);

private:
    bool initialized_ = false;
};
