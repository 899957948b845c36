/*
 * Gives each star slot a filled or an empty sprite according to a count.
 */
#include "ui/StarsUI.h"

namespace Kestrel::UI {

void StarsUI::fields(FieldVisitor& v) {
    v("stars", stars);
    v("starIcon", starIcon);
    v("starBackgroundIcon", starBackgroundIcon);
}

void StarsUI::SetCount(int count) {
    // A count of 2 fills indexes 0 and 1; zero or less empties the row.
    for (size_t i = 0; i < stars.size(); ++i)
        if (Image* star = stars[i].get())
            star->sprite = static_cast<int>(i) < count ? starIcon : starBackgroundIcon;
}

} // namespace Kestrel::UI
