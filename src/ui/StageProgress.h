// A strip of stage markers: done, in progress and still ahead.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace Kestrel::UI {

class StageProgress : public Behaviour {
public:
    // One marker and its three looks (UI sprite names).
    struct Stage {
        Ref<Image> image;
        std::string inactiveSprite;
        std::string inProgressSprite;
        std::string doneSprite;

        void fields(FieldVisitor& v);
        void Inactive();
        void InProgress();
        void Done();
    };

    std::vector<Stage> stages; // designer-set, first stage first

    void fields(FieldVisitor& v) override;

    // Every stage ahead, then the first one in progress.
    void ResetStages();
    // `stage` (1-based) is done and the next one in progress; outside 1..count nothing changes.
    void EndStage(int stage);
};

} // namespace Kestrel::UI
