// `volley --generate-levels A-B`: for each level, generated candidates are
// tried in turn until one is admitted: the level check and the view check
// find nothing, the expert bot wins on every seed the curve names, the casual
// player's win rate lies in the curve's band for the level and the casual
// plays' median game seconds in its range. The admitted candidates, their
// hashes and figures go into assets/levelgen/levels.json. A level of the
// table whose document the generator still makes, with figures that still
// meet the curve, is kept as it is; another starts from the table's candidate
// (the next one when only the curve's bands moved).
#pragma once

#include <cstdint>
#include <string>

// Runs the bot plays with the binary `volley`. Returns 0 when every level was
// admitted, 2 otherwise (the table then has a gap there, where the game's
// level list stops).
// Levels the table lacks are tried from candidate `firstCandidate` on.
int RunLevelAdmission(int first, int last, const std::string& assetsDir, const std::string& volley,
                      uint64_t firstCandidate = 0);
