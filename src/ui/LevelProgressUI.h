// The level's progress on the HUD: a marker for each platform cluster of the
// level, in clearing order, and one for its finish (or its boss), on a
// StageProgress strip. A cluster's marker is done once the cluster has sent the
// player on, and the next marker is then in progress; the finish's is done
// when the level is won. The strip's designer-set stages are the markers it
// may use, the last one the finish's; a level with fewer clusters switches the
// rest off and centres what it shows.
#pragma once

#include "ui/BaseUIBehaviour.h"
#include "ui/StageProgress.h"

#include <vector>

class PlatformCluster;

namespace Kestrel::UI {

class LevelProgressUI : public BaseUIBehaviour {
public:
    Ref<StageProgress> strip; // designer-set
    float spacing = 30;       // designer-set: canvas units from one marker's centre to the next

    void fields(FieldVisitor& v) override;

    // Lays the strip out for the level just loaded.
    void OnLevelLoaded();
    int clustersShown() const { return int(clusters_.size()); }
    int stagesDone() const { return done_; }

protected:
    void OnStart() override;
    void Init() override;
    // After the routines: a cluster sends the player on from its routine, and
    // its marker is done in that frame.
    void OnLateUpdate() override;

private:
    std::vector<StageProgress::Stage> all_; // the designer's markers, the finish's last
    std::vector<Ref<PlatformCluster>> clusters_;
    int done_ = 0;
};

} // namespace Kestrel::UI
