// The praise word of a kill series: a word picked at random pops up with an
// elastic bounce, stays a moment and shrinks away. Sits on the UI object that
// grows and shrinks; the text lies inside it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldInstance.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class Perfects : public Behaviour {
public:
    // The level's praise display; set on creation when none is registered.
    static inline WorldInstance<Perfects> instance;

    Ref<SceneObject> perfectTextObj; // the object of the praise text
    Ref<Text> perfectText;           // the text element on it, found on creation
    std::vector<std::string> _perfectWords{"Nice shot", "Perfect", "Wonderful", "Awesome",
                                           "Excellent", "Amazing", "Insane",    "Fantastic"};

    void fields(FieldVisitor& v) override;

    // Shows one praise word, cutting off a praise still on screen.
    void ShowPerfect();
    // Waits 1.01 s, then shrinks the word away over 1 s.
    Routine ReloadPerfect();

protected:
    void OnCreate() override;
};
