// The level designers' map: a top-down picture of one level, drawn by the
// engine's renderer into an offscreen frame (a hidden window lends the GL
// context), with the travel path, labels made readable and a scale bar.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <string>

class Scene;

// What the map shows: a portrait frame over the level, north (+z) up.
struct MapView {
    static constexpr int kWidth = 900, kHeight = 1600;
    Vector3 centre;
    float halfHeight = 1; // world units from the centre to the top edge
    float unitsPerPixel() const { return 2 * halfHeight / kHeight; }
    // Where a world point lands in the picture, in pixels from its top left.
    Vector2 ToPixel(Vector3 world) const;
};

// The frame around the level's platforms, shooting points, gates, finish and boss.
MapView FrameLevel(Scene& scene);

// `volley --level-map N FILE.png`: draws level N (its place in the project's
// scene list) of the assets in `assetsDir` ("": the built-in folder) into
// FILE; returns 0, 2 for a level the project does not list, 1 when the picture
// cannot be made or written.
int RunLevelMap(int level, const std::string& file, const std::string& assetsDir);
