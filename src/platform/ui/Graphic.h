// Things drawn on a canvas: the base class and images.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/ui/UiEvents.h"

#include <string>

class RectTransform;
class UiDrawList;

// What a graphic draws into: its screen rectangle, the canvas scale and the
// alpha of the groups above it.
struct UiDrawContext {
    UiRect rect;
    float scale = 1;
    float alpha = 1;
};

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true; // the pointer hits it (and what it belongs to)
    // Multiplies the colour when drawn; buttons tint their graphic through it.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // The drawn colour: colour x tint, alpha x the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    virtual void Populate(UiDrawList& list, const UiDrawContext& context) const = 0;

    void fields(FieldVisitor& v) override;
};

enum class ImageType { Simple, Sliced, Filled };
VOLLEY_ENUM(ImageType, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
enum class FillMethod { Horizontal, Vertical, Radial360 };
VOLLEY_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

// A sprite (or a plain colour) stretched over the rectangle, nine-sliced, or
// filled part-way. Fill origins: horizontal 0 left, 1 right; vertical 0
// bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
public:
    std::string sprite;                 // a UiSprites name; empty: plain colour
    ImageType type = ImageType::Simple; // "imageType" in scene files
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    void Populate(UiDrawList& list, const UiDrawContext& context) const override;
    void fields(FieldVisitor& v) override;
};
