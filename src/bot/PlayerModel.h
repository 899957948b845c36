// How a person aims, for the bot's skill levels. The expert is the shot
// search itself; the other skills, read from assets/bot/skills.json, pick
// among the good aims rather than the best, place the stick with an error
// that grows with the drag, react a while before releasing, and now and
// then hurry a shot. Every draw comes from the run's seed.
#pragma once

#include "bot/ShotSearch.h"
#include "platform/data/LoadError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Skill {
    std::string name;
    float baseError = 0;    // spread of the stick's placement, in stick radii, with no drag
    float dragError = 0;    // spread added per stick radius of drag
    double reactionMin = 0; // seconds between the bow settling on the aim and the release:
    double reactionMax = 0; //   drawn evenly from this range for each shot
    float choice = 1;  // aims whose expected kills reach this share of the best's are chosen among
    float hurried = 0; // chance that a shot is hurried
    double hurriedHold = 0; // seconds a hurried shot is held, settled or not
};

// Reads the skills file's text; on failure `error` names the file, the JSON
// pointer and what was expected there, and `out` is untouched.
bool ReadSkills(std::string_view text, const std::string& file, std::vector<Skill>& out,
                LoadError& error);
// Reads bot/skills.json under `assetsDir` and finds skill `name` in it; false
// with a one-line `error` when the file is broken or has no such skill.
bool LoadSkill(const std::string& assetsDir, const std::string& name, Skill& out,
               std::string& error);

class PlayerModel {
public:
    PlayerModel(Skill skill, uint64_t seed);
    const Skill& skill() const { return skill_; }

    // The aim this player goes for: `best` or one of the `coarse` aims (best
    // first) that come near it.
    Vector2 Choose(const ShotChoice& best, const std::vector<ShotChoice>& coarse);
    // Where the finger really puts the stick for `aim` (whole pixels, inside
    // the stick's `radius`): off by the skill's error, which grows with the drag.
    Vector2 Place(Vector2 aim, float radius);
    // For the next shot: whether it is hurried, and how long it is held once on aim.
    bool Hurried();
    double Reaction();

private:
    double Uniform(); // [0, 1)
    double Normal();

    Skill skill_;
    uint64_t state_;
};
