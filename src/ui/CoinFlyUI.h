// What a payment looks like on the HUD: where an enemy or the boss paid its
// coins, a "+N" pops and rises as it fades, and a few coins fly from there to
// the HUD's coin counter, which swells a little as each lands. It draws on a
// layer that covers the screen; all of it runs in game time, so a pause
// freezes it. Nothing here touches the coins themselves.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

class World;

namespace Kestrel::UI {

class CoinFlyUI : public Behaviour {
public:
    using ListedAs = CoinFlyUI; // a level's enemies find the HUD's in their world

    Ref<SceneObject> coinPref; // designer-set: a coin (RectTransform, Image)
    Ref<SceneObject>
        amountPref;            // designer-set: the "+N" (RectTransform, CanvasGroup, a Text below)
    Ref<RectTransform> target; // designer-set: where the coins land (the counter's icon)
    Ref<SceneObject> counter;  // designer-set: swells as each coin lands
    std::string amountFormat = "+{0}";
    float flyTime = 0.6f;    // seconds of one coin's flight
    float stagger = 0.07f;   // seconds between the coins of one payment
    float amountTime = 0.9f; // seconds the "+N" shows
    float amountRise = 90;   // canvas units it rises meanwhile
    int coinValue = 10;      // one flying coin for each this many coins paid...
    int coinsPerKill = 4;    // ...but no more than this many
    int maxInFlight = 40;    // coins in the air at once; a payment beyond shows its "+N" only
    float pulseTime = 0.2f;  // seconds of the counter's swell
    float pulseScale = 1.25f;

    void fields(FieldVisitor& v) override;

    // Shows a payment of `amount` coins at the world point `at` on the HUD of
    // `world`, when there is one and the point is in front of the camera.
    static void Show(World& world, Vector3 at, int amount);
    void Spawn(Vector3 at, int amount);

    // How many coins a payment of `amount` sends flying (before maxInFlight).
    int CoinsFor(int amount) const;
    int coinsInFlight() const;

protected:
    void OnUpdate() override;

private:
    struct Flight {
        Ref<SceneObject> object;
        Vector2 from, to; // canvas units of this layer, from its lower left corner
        float delay = 0;  // seconds before it starts
        float t = 0;      // seconds since it started
        bool coin = true; // else the "+N"
    };
    // A screen pixel as a position on this layer.
    Vector2 ToLayer(Vector2 pixel) const;
    SceneObject* Place(const SceneObject& prefab, Vector2 at);
    // Moves one flight on; false once it has ended (its object is then gone).
    bool Advance(Flight& f, float dt);

    std::vector<Flight> flights_;
    float pulseLeft_ = 0; // the counter (at rest at scale 1) swells while this runs
};

} // namespace Kestrel::UI
