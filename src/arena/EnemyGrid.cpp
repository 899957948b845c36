/*
 * Lays out and centres enemy grids for both kinds of spawner. The two steps are separate calls,
 * and centring works on whatever children the holder has at that time, so it belongs after
 * spawning.
 */
#include "arena/EnemyGrid.h"

#include "arena/Enemy.h"
#include "platform/core/World.h"

namespace EnemyGrid {

void Spawn(SceneObject& holder, const SceneObject& enemyPref, const SceneObject& spawnPoint,
           int inRow, int inLine, float offset, int score,
           const std::function<void(SceneObject&)>& add) {
    const Vector3 corner = spawnPoint.position();
    const Quaternion rotation = Quaternion::Euler(spawnPoint.localEulerAngles());
    for (int i = 0; i < inRow; ++i) {
        for (int j = 0; j < inLine; ++j) {
            // With offset 2 and inRow 3, the X positions are 0, 2 and 4 from the corner.
            const Vector3 at = corner + Vector3(offset * i, 0, offset * j);
            SceneObject* clone = Instantiate(enemyPref, at, rotation, &holder);
            // Runs before the score is set, so `add` must not rely on scoreValue.
            add(*clone);
            if (Enemy* enemy = clone->GetBehaviour<Enemy>()) enemy->scoreValue = score;
        }
    }
}

Vector3 Center(SceneObject& holder, Vector3 center) {
    const int count = holder.childCount();
    if (count == 0) return {center.x, 0, center.z};
    float sumX = 0, sumZ = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3 p = holder.GetChild(i)->position();
        sumX += p.x;
        sumZ += p.z;
    }
    const Vector3 mean(sumX / count, 0, sumZ / count);
    // Children at X 1 and 5 have mean 3; for a centre at X 10 each moves by 7, to 8 and 12.
    const Vector3 shift(center.x - mean.x, 0, center.z - mean.z);
    for (int i = 0; i < count; ++i) {
        SceneObject* child = holder.GetChild(i);
        child->SetPosition(child->position() + shift);
    }
    return mean;
}

} // namespace EnemyGrid
