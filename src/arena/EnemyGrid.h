// The grid layout shared by the platform spawners and the finish crowd: clone
// enemies in rows and lines from a corner, and centre a holder's children.
#pragma once

#include "platform/core/SceneObject.h"

#include <functional>

namespace EnemyGrid {

// Clones `enemyPref` `inRow` times along world X and `inLine` times along world Z,
// `offset` apart, from the world position of `spawnPoint`, turned by the spawn
// point's local rotation angles. Each clone gets `score` coins, is handed to
// `add` and becomes a child of `holder`, keeping its world placement.
void Spawn(SceneObject& holder, const SceneObject& enemyPref, const SceneObject& spawnPoint,
           int inRow, int inLine, float offset, int score,
           const std::function<void(SceneObject&)>& add);

// Moves every child of `holder` so that the mean of their world X and Z lies on
// `center`'s X and Z; heights stay. Returns (mean X, 0, mean Z) from before the
// move, or `center`'s (X, 0, Z) when there are no children to average.
Vector3 Center(SceneObject& holder, Vector3 center);

} // namespace EnemyGrid
