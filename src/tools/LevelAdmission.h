// `volley --generate-levels A-B`: for each level, generated candidates are
// tried in turn until one is admitted: the level check and the view check
// find nothing, the expert bot wins on every seed the curve names, the casual
// player's win rate lies in the curve's band for the level and the casual
// plays' median game seconds in its range. The admitted candidates, their
// hashes and figures go into assets/levelgen/levels.json.
#pragma once

#include <string>

// Runs the bot plays with the binary `volley`. Returns 0 when every level was
// admitted, 2 otherwise (the table then holds the levels before the first
// that found no candidate).
int RunLevelAdmission(int first, int last, const std::string& assetsDir, const std::string& volley);
