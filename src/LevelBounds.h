// The ranges a level's content keeps to, in one place for the game and the
// designers' check: enemies per grid and per level, pool counts, gate
// multipliers, arrows, coins per enemy, scales and positions. The game brings
// a value outside its range within it (one warning per value); the check
// reports it. docs/levels.md gives the same numbers to the designers.
#pragma once

#include <string>
#include <vector>

class Scene;
class SceneObject;

namespace LevelBounds {

inline constexpr int kMaxGridSide = 40;         // enemies along one side of a grid
inline constexpr int kMaxEnemiesPerGrid = 200;  // enemies of one platform or finish crowd
inline constexpr int kMaxEnemiesPerLevel = 400; // enemies of every grid of a level
inline constexpr int kMaxPoolCount = 500;       // copies in one pool
inline constexpr int kMaxMultiplier = 50;       // a gate's factor, the final gate's too
inline constexpr int kMaxArrows = 200;          // arrows of the supply
inline constexpr int kMaxScore = 100'000;       // coins per enemy
inline constexpr float kMaxScale = 100;         // magnitude of each local scale axis (0 hides)
inline constexpr float kMaxCoordinate = 10'000; // magnitude of each local position axis

// One value outside its range.
struct Breach {
    const SceneObject* object; // the object it belongs to
    std::string type;          // its behaviour type, or "" for the object's own transform
    std::string field;         // the field ("position", "scale" for the transform)
    std::string message;       // "EnemySpawner.enemiesInRow is 100000; at most 40"
};

// Every value under `roots` (inactive objects included) outside its range, in
// hierarchy order. With `clamp` each is also brought to the nearest value
// within; the enemies of a level past its bound are taken from the last grids.
std::vector<Breach> Check(const std::vector<SceneObject*>& roots, bool clamp);

// Brings a freshly loaded scene within range, with one warning per value.
void Clamp(Scene& scene);

} // namespace LevelBounds
