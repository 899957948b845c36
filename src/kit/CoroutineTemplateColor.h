// Recolouring of UI graphics over time: any graphic with a colour it can read
// and set. The start colour is read when called.
#pragma once

#include "kit/CoroutineTemplateLerp.h"
#include "kit/CoroutineTemplateWait.h"
#include "platform/core/Object.h"

#include <concepts>
#include <type_traits>

namespace CoroutineTemplate {

template <class G>
concept Graphic = requires(G& g, const G& cg, Color c) {
    { cg.color() } -> std::convertible_to<Color>;
    g.SetColor(c);
};

namespace color_detail {
// Engine objects are kept by handle, so a destroyed graphic is left alone.
template <class G> auto Keep(G& g) {
    if constexpr (std::is_base_of_v<Object, G>)
        return Ref<G>(g);
    else
        return &g;
}
template <class G> G* Live(const Ref<G>& r) {
    return r.get();
}
template <class G> G* Live(G* p) {
    return p;
}
} // namespace color_detail

// The graphic's colour to `to`.
template <Graphic G>
Routine ChangeColor(float time, G& graphic, Color to, Action onEnd = {},
                    SettingsRef settings = {}) {
    auto write = [keep = color_detail::Keep(graphic)](Color c) {
        if (G* g = color_detail::Live(keep)) g->SetColor(c);
    };
    return Base(time, Color(graphic.color()), to, write, std::move(onEnd), std::move(settings));
}

template <Graphic G>
std::shared_ptr<CoroutineItem> ChangeColor(Behaviour& owner, float time, G& graphic, Color to,
                                           Action onEnd = {}, SettingsRef settings = {}) {
    return Run(owner, ChangeColor(time, graphic, to, std::move(onEnd), std::move(settings)));
}

template <Graphic G>
std::shared_ptr<CoroutineChainItem> ChangeColor(Behaviour& owner, bool chainHead, float time,
                                                G& graphic, Color to, Action onEnd = {},
                                                SettingsRef settings = {}) {
    return Chain(owner, chainHead,
                 ChangeColor(time, graphic, to, std::move(onEnd), std::move(settings)));
}

// The graphic's alpha to `to`, keeping the red, green and blue it has now.
template <Graphic G>
std::shared_ptr<CoroutineItem> ChangeAlpha(Behaviour& owner, float time, G& graphic, float to,
                                           Action onEnd = {}, SettingsRef settings = {}) {
    return ChangeColor(owner, time, graphic, Color(graphic.color()).WithAlpha(to), std::move(onEnd),
                       std::move(settings));
}

template <Graphic G>
std::shared_ptr<CoroutineChainItem> ChangeAlpha(Behaviour& owner, bool chainHead, float time,
                                                G& graphic, float to, Action onEnd = {},
                                                SettingsRef settings = {}) {
    return ChangeColor(owner, chainHead, time, graphic, Color(graphic.color()).WithAlpha(to),
                       std::move(onEnd), std::move(settings));
}

} // namespace CoroutineTemplate
