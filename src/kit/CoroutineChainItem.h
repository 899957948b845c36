// A routine handle that is a link of a chain: when its routine has finished it
// starts the next link. `head->Then(b)->Then(c)` runs head, then b, then c.
#pragma once

#include "kit/CoroutineItem.h"

#include <memory>

class CoroutineChainItem : public CoroutineItem {
    // The successor lives in a block shared with the running chain step, so a
    // chain keeps going when callers drop their items, and a stopped step
    // does not keep its item alive.
    struct Link {
        std::shared_ptr<CoroutineChainItem> next;
    };
    std::shared_ptr<Link> link_ = std::make_shared<Link>();

public:
    // Only a chain head (`head` true) starts at once.
    CoroutineChainItem(Behaviour& owner, Routine routine, bool head);
    // Takes over the other item's owner and routine; does not start.
    CoroutineChainItem(const CoroutineItem& coroutineItem);
    CoroutineChainItem(const CoroutineChainItem& coroutineItem);

    // The item started when this one's routine has finished; empty by default.
    std::shared_ptr<CoroutineChainItem>& nextCoroutine = link_->next;
    // The item after which this one runs, set by Then. Not owning: a chain is
    // held from its head.
    std::weak_ptr<CoroutineChainItem> parrentCoroutine;

    std::shared_ptr<CoroutineChainItem> ParrentCoroutine() const { return parrentCoroutine.lock(); }

    // Runs the chain step: this item's routine, then the next item's Start.
    void Start() override;
    // Stops `nextCoroutine`, links a fresh unstarted copy of it after this item
    // and returns that copy.
    std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineItem>& nextCoroutine);

private:
    static Routine ChainStep(Routine routine, std::shared_ptr<Link> link);
};
