// Helpers for the physics tests: a test world with physics, object builders
// and a behaviour that records the contacts it receives.
#pragma once

#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

// Records "enter:<other>", "exit:<other>" and "hit:<other>" per contact.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    Collision lastCollision;
    int count(const std::string& e) const {
        int n = 0;
        for (auto& x : events)
            n += x == e;
        return n;
    }

protected:
    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter:" + other.object().name);
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("exit:" + other.object().name);
    }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit:" + c.object->name);
        lastCollision = c;
    }
};

struct PhysicsTest {
    TestWorld w;
    PhysicsWorld& physics = PhysicsWorld::Ensure(w.world());

    SceneObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
        SceneObject* o = w->CreateObject(name);
        o->SetPosition(pos);
        auto* c = o->AddBehaviour<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    Rigidbody* Body(SceneObject* o, float mass = 1, bool kinematic = false) {
        auto* rb = o->AddBehaviour<Rigidbody>();
        rb->mass = mass;
        rb->isKinematic = kinematic;
        return rb;
    }
    // Steps whole fixed steps (one per frame).
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i)
            w->Frame(w->clock().fixedDeltaTime);
    }
};
