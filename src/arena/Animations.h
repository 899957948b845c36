// Animator parameters that several figures share.
#pragma once

#include <string>

class Animations {
public:
    static inline const std::string IsDead = "IsDead";
    static inline const std::string AnimationSpeed = "AnimationSpeed";
};
