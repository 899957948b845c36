/*
 * Grades a win by whole-number multiplication: 4 of 10 arrows left earns three stars, 3 of 10
 * earns two.
 */
#include "ui/LevelStars.h"

namespace Kestrel::UI {

int StarsForWin(int arrowsLeft, int arrowsGiven) {
    if (arrowsGiven <= 0 || arrowsLeft <= 0) return 1;
    if (arrowsLeft * 3 >= arrowsGiven) return 3;
    return 2;
}

} // namespace Kestrel::UI
