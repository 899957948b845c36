// The difficulty report's picture: win rate (above) and median game seconds
// (below) by level, one line per skill with a legend, level numbers thinned
// to stay readable from a dozen levels to hundreds, and the bands the level
// curve aims for (casual win rate 55-85 %, pace 20-60 s) drawn faintly.
#pragma once

#include "tools/DifficultyReport.h"

#include <cstdint>
#include <string>
#include <vector>

class PlotCanvas;

// The picture's size in pixels.
inline constexpr int kPlotWidth = 1600, kPlotHeight = 1100;

// Draws the report into `canvas` (kPlotWidth x kPlotHeight, with its font).
void DrawDifficultyPlot(const DifficultyReport& report, PlotCanvas& canvas);

// Draws the report and writes it as a PNG; false with `error` set when the
// font cannot be read or the file cannot be written.
bool WriteDifficultyPlot(const DifficultyReport& report, const std::string& path,
                         std::string& error);

// The step between labelled level numbers for `count` levels: 1, 2, 5, 10,
// 20, 25, 50, ... so that no more than about 25 labels fit the axis.
int LevelLabelStep(int count);
