#include "ui/CoinFlyUI.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/UiFormat.h"

#include <algorithm>
#include <cmath>

namespace Kestrel::UI {

namespace {
// The start of the i-th coin of a payment around the kill, a fixed pattern
// (no random draw: the effects must not change the run).
Vector2 Spread(int i) {
    const float a = 2.39996f * float(i); // the golden angle
    const float r = 22.0f + 8.0f * float(i % 3);
    return {r * PortableMath::Cos(a), r * PortableMath::Sin(a)};
}
} // namespace

void CoinFlyUI::fields(FieldVisitor& v) {
    v("coinPref", coinPref);
    v("amountPref", amountPref);
    v("target", target);
    v("counter", counter);
    v("amountFormat", amountFormat);
    v("flyTime", flyTime);
    v("stagger", stagger);
    v("amountTime", amountTime);
    v("amountRise", amountRise);
    v("coinValue", coinValue);
    v("coinsPerKill", coinsPerKill);
    v("maxInFlight", maxInFlight);
    v("pulseTime", pulseTime);
    v("pulseScale", pulseScale);
}

void CoinFlyUI::Show(World& world, Vector3 at, int amount) {
    if (CoinFlyUI* fly = world.components().First<CoinFlyUI>()) fly->Spawn(at, amount);
}

int CoinFlyUI::CoinsFor(int amount) const {
    if (amount <= 0) return 0;
    const int per = std::max(1, coinValue);
    return std::clamp((amount + per - 1) / per, 1, std::max(1, coinsPerKill));
}

int CoinFlyUI::coinsInFlight() const {
    return int(
        std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return f.coin; }));
}

Vector2 CoinFlyUI::ToLayer(Vector2 pixel) const {
    const RectTransform* layer = object().GetBehaviour<RectTransform>();
    if (!layer) return pixel;
    const UiRect r = layer->screenRect();
    const float scale = std::max(layer->scaleFactor(), 1e-6f);
    return {(pixel.x - r.x) / scale, (pixel.y - r.y) / scale};
}

SceneObject* CoinFlyUI::Place(const SceneObject& prefab, Vector2 at) {
    SceneObject* o = Instantiate(prefab, &object());
    o->SetActive(true); // a prefab kept in the scene is kept switched off
    if (RectTransform* rt = o->GetBehaviour<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = at;
    }
    return o;
}

void CoinFlyUI::Spawn(Vector3 at, int amount) {
    const Camera* camera = Camera::main();
    if (!camera || amount <= 0) return;
    const Vector3 screen = camera->WorldToScreenPoint(at);
    if (screen.z <= 0) return; // behind the camera
    const Vector2 from = ToLayer({screen.x, screen.y});

    if (const SceneObject* prefab = amountPref.get()) {
        SceneObject* label = Place(*prefab, from);
        if (Text* text = label->GetBehaviourInChildren<Text>())
            text->SetText(FormatComposite(amountFormat, {amount}));
        Flight f;
        f.object = label;
        f.from = f.to = from;
        f.coin = false;
        Advance(f, 0);
        flights_.push_back(f);
    }
    const SceneObject* coin = coinPref.get();
    const RectTransform* goal = target.get();
    if (!coin || !goal) return;
    const Vector2 to = ToLayer(goal->screenRect().center());
    const int room = std::max(0, maxInFlight - coinsInFlight());
    const int coins = std::min(CoinsFor(amount), room);
    for (int i = 0; i < coins; ++i) {
        Flight f;
        f.from = from + Spread(i);
        f.to = to;
        f.delay = stagger * float(i);
        f.object = Place(*coin, f.from);
        Advance(f, 0);
        flights_.push_back(f);
    }
}

bool CoinFlyUI::Advance(Flight& f, float dt) {
    SceneObject* o = f.object.get();
    if (!o) return false;
    // The ends are taken a hair early, so that steps that add up to a time in
    // float arithmetic reach it in the frame they should.
    constexpr float kSlack = 1e-5f;
    if (f.delay > kSlack) {
        f.delay -= dt;
        if (f.delay > kSlack) return true;
        dt = -f.delay;
        f.delay = 0;
    }
    f.t += dt;
    const float span = f.coin ? flyTime : amountTime;
    const float k = span > 0 ? Mathf::Clamp01(f.t / span) : 1;
    if (k >= 1 - kSlack) {
        Destroy(*o);
        if (f.coin && counter) pulseLeft_ = pulseTime;
        return false;
    }
    RectTransform* rt = o->GetBehaviour<RectTransform>();
    if (f.coin) {
        // Slow off the kill, fast into the counter, on a slight bow to the side.
        const float e = k * k;
        const Vector2 d = f.to - f.from;
        const Vector2 side{-d.y * 0.15f, d.x * 0.15f};
        if (rt) rt->anchoredPosition = f.from + d * e + side * PortableMath::Sin(3.14159265f * k);
        const float s = 1 - 0.35f * e;
        o->SetLocalScale({s, s, 1});
    } else {
        // A pop to 1.3 in the first sixth, then a rise and a fade in the last half.
        const float grow = std::min(1.0f, k * 6);
        const float s =
            k < 1.0f / 6 ? 0.6f + 0.7f * grow : 1.3f - 0.3f * std::min(1.0f, (k - 1.0f / 6) * 4);
        o->SetLocalScale({s, s, 1});
        if (rt) rt->anchoredPosition = f.from + Vector2{0, amountRise * (1 - (1 - k) * (1 - k))};
        if (CanvasGroup* group = o->GetBehaviour<CanvasGroup>())
            group->alpha = k < 0.5f ? 1 : 1 - (k - 0.5f) * 2;
    }
    return true;
}

void CoinFlyUI::OnUpdate() {
    const float dt = Time::deltaTime();
    std::erase_if(flights_, [&](Flight& f) { return !Advance(f, dt); });
    SceneObject* c = counter.get();
    if (!c || pulseLeft_ <= 0) return;
    // The swell shows whole in the frame a coin lands and is gone pulseTime later.
    const float k = pulseTime > 0 ? pulseLeft_ / pulseTime : 0;
    const float s = 1 + (pulseScale - 1) * k;
    c->SetLocalScale({s, s, 1});
    pulseLeft_ -= dt;
    if (pulseLeft_ < 1e-4f) {
        pulseLeft_ = 0;
        c->SetLocalScale({1, 1, 1});
    }
}

} // namespace Kestrel::UI
