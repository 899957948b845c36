/*
 * Reads the skills from JSON and turns a skill's numbers into imperfect aiming. Loading goes from
 * the asset's text through ReadSkills to the one skill asked for, and a fault anywhere in the file
 * fails the load, even in a skill nobody asked for. PlayerModel then draws from one generator
 * state that each draw advances, so the same seed repeats a run only if its methods are called in
 * the same order with the same inputs.
 */
#include "bot/PlayerModel.h"

#include "platform/data/AssetPath.h"
#include "platform/data/JsonText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kSkillsFile = "bot/skills.json";

// A number field of a skill; false with `error` set when it is missing, not a
// number or out of [least, most].
bool Field(const nlohmann::ordered_json& skill, const std::string& pointer, const char* key,
           double least, double most, double& out, LoadError& error) {
    // Points at the field itself, for a bad value; a missing field has no place of its own, so the
    // pointer then falls back to the skill.
    error.pointer = PointerChild(pointer, key);
    auto it = skill.find(key);
    if (it == skill.end()) {
        error.pointer = pointer;
        error.message = std::string("missing \"") + key + "\"";
        return false;
    }
    // The range test is written as a negated "inside", so a NaN, which fails every comparison, is
    // refused too.
    if (!JsonToDouble(*it, out) || !(out >= least && out <= most)) {
        char range[64];
        std::snprintf(range, sizeof range, "expected a number from %g to %g, got ", least, most);
        error.message = range + (it->is_number() ? it->dump() : std::string(JsonTypeName(*it)));
        return false;
    }
    return true;
}

bool ReadSkill(const nlohmann::ordered_json& j, const std::string& pointer, Skill& s,
               LoadError& error) {
    if (!j.is_object()) {
        error.pointer = pointer;
        error.message = std::string("expected an object, got ") + JsonTypeName(j);
        return false;
    }
    // Unknown names are looked for before missing ones, so a misspelt "dragErorr" is reported as
    // itself and not as a missing "dragError".
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "baseError" && it.key() != "dragError" && it.key() != "reaction" &&
            it.key() != "choice" && it.key() != "hurried" && it.key() != "hurriedHold") {
            error.pointer = PointerChild(pointer, it.key());
            error.message = "unknown field";
            return false;
        }
    // The numbers are gathered in locals and copied to the skill only after all checks have
    // passed.
    double base, drag, choice, hurried, hold;
    if (!Field(j, pointer, "baseError", 0, 1, base, error) ||
        !Field(j, pointer, "dragError", 0, 1, drag, error) ||
        !Field(j, pointer, "choice", 0, 1, choice, error) ||
        !Field(j, pointer, "hurried", 0, 1, hurried, error) ||
        !Field(j, pointer, "hurriedHold", 0, 4, hold, error))
        return false;
    const std::string rp = PointerChild(pointer, "reaction");
    auto r = j.find("reaction");
    if (r == j.end() || !r->is_array() || r->size() != 2) {
        error.pointer = r == j.end() ? pointer : rp;
        error.message =
            r == j.end() ? "missing \"reaction\"" : "expected [least, most] seconds from 0 to 4";
        return false;
    }
    double lo, hi;
    // The comparisons run only once both elements have been read as numbers. Equal bounds are
    // allowed and give a fixed reaction time.
    if (!JsonToDouble((*r)[0], lo) || !JsonToDouble((*r)[1], hi) || !(lo >= 0) || !(hi <= 4) ||
        !(lo <= hi)) {
        error.pointer = rp;
        error.message = "expected [least, most] seconds with 0 <= least <= most <= 4";
        return false;
    }
    s.baseError = float(base);
    s.dragError = float(drag);
    s.choice = float(choice);
    s.hurried = float(hurried);
    s.hurriedHold = hold;
    s.reactionMin = lo;
    s.reactionMax = hi;
    return true;
}

} // namespace

bool ReadSkills(std::string_view text, const std::string& file, std::vector<Skill>& out,
                LoadError& error) {
    error = LoadError{file, "", ""};
    nlohmann::ordered_json root;
    std::string parseError;
    if (!ParseJsonText(text, root, parseError)) {
        error.message = parseError;
        return false;
    }
    if (!root.is_object()) {
        error.message = std::string("expected an object of skills, got ") + JsonTypeName(root);
        return false;
    }
    // Filled apart from `out`, which is replaced only when the whole file has been read without an
    // error.
    std::vector<Skill> skills;
    for (auto it = root.begin(); it != root.end(); ++it) {
        Skill s;
        s.name = it.key();
        const std::string pointer = PointerChild("", it.key());
        if (s.name == "expert") {
            error.pointer = pointer;
            error.message = "the expert is the shot search itself and takes no numbers";
            return false;
        }
        if (!ReadSkill(it.value(), pointer, s, error)) return false;
        skills.push_back(s);
    }
    out = std::move(skills);
    return true;
}

bool LoadSkill(const std::string& assetsDir, const std::string& name, Skill& out,
               std::string& error) {
    std::string text, why;
    if (!ReadAssetText(assetsDir, kSkillsFile, text, why)) {
        error = std::string(kSkillsFile) + ": " + why;
        return false;
    }
    std::vector<Skill> skills;
    LoadError failed;
    if (!ReadSkills(text, kSkillsFile, skills, failed)) {
        error = failed.ToString();
        return false;
    }
    // Collects the names passed on the way, for the message when none matches; "expert" heads the
    // list though the file cannot define it.
    std::string known = "expert";
    for (const Skill& s : skills) {
        if (s.name == name) {
            out = s;
            return true;
        }
        known += ", " + s.name;
    }
    error = std::string(kSkillsFile) + ": no skill \"" + name + "\" (there are " + known + ")";
    return false;
}

PlayerModel::PlayerModel(Skill skill, uint64_t seed)
    : skill_(std::move(skill)), state_(seed ^ 0x5ca1ab1e0ddba11ULL) {}

// SplitMix64: the same numbers from the same seed on every compiler and library.
double PlayerModel::Uniform() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly; the largest result
    // is 1 - 2^-53, so 1 is never returned.
    return double(z >> 11) * 0x1.0p-53;
}

double PlayerModel::Normal() {
    // Uniform can return 0, whose logarithm is infinite; taking it from 1 moves the open end of
    // the range to 0.
    const double u = 1.0 - Uniform(); // (0, 1]
    const double v = Uniform();
    // The Box-Muller transform: two even draws give one normal draw with mean 0 and spread 1.
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

Vector2 PlayerModel::Choose(const ShotChoice& best, const std::vector<ShotChoice>& coarse) {
    // Starting with the best aim keeps the list from being empty, which the modulo below relies
    // on.
    std::vector<Vector2> good{best.offset};
    // With a choice of 0.75 and a best aim worth 2 expected kills, the bar is 1.5. The separate
    // test for more than 0 matters when the bar itself is 0, as aims that hit nothing would pass
    // it.
    const float bar = skill_.choice * best.score.expectedKills;
    for (const ShotChoice& c : coarse)
        if (c.score.expectedKills > 0 && c.score.expectedKills >= bar) good.push_back(c.offset);
    return good[size_t(Uniform() * double(good.size())) % good.size()];
}

Vector2 PlayerModel::Place(Vector2 aim, float radius) {
    const float drag = aim.magnitude() / radius;
    // For a radius of 100, an aim 50 pixels out, a baseError of 0.02 and a dragError of 0.04, the
    // spread is (0.02 + 0.04 * 0.5) * 100 = 4 pixels on each axis. The radius must not be 0.
    const float spread = (skill_.baseError + skill_.dragError * drag) * radius;
    aim += Vector2(float(Normal()), float(Normal())) * spread;
    // An aim thrown past the rim is pulled back along its own direction, so the angle stays and
    // only the pull is cut.
    if (aim.magnitude() > radius) aim = aim * (radius / aim.magnitude());
    return {std::round(aim.x), std::round(aim.y)};
}

bool PlayerModel::Hurried() {
    // As Uniform stays below 1, a chance of 1 hurries each shot and a chance of 0 none.
    return Uniform() < skill_.hurried;
}

double PlayerModel::Reaction() {
    return skill_.reactionMin + (skill_.reactionMax - skill_.reactionMin) * Uniform();
}
