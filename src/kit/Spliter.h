// A separator entry for the scene hierarchy: it holds no children (any it gets
// are moved to the top level every frame) and carries how its label is drawn.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/ui/Text.h"

class Spliter : public Behaviour {
public:
    // Where the label sits in its box: the nine places UI text uses.
    using TextAnchor = TextAlign;

    void fields(FieldVisitor& v) override;

    // How the hierarchy view draws this entry.
    Color TextColor() const { return textColor; }
    Color BackgroundColor() const { return backgroundColor; }
    TextAnchor TextAlignment() const { return textAlignment; }
    bool Extend() const { return extend; }

protected:
    void OnUpdate() override;

private:
    Color textColor = Color::white();
    Color backgroundColor = Color::black();
    TextAnchor textAlignment = TextAnchor::MiddleCenter;
    bool extend = false;
};
