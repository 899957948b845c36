// Whether the testers' tools (the QA level console) are offered: always in
// development builds; in a release build only when the program asks for them
// (`volley --qa`), which it says before the main scene is loaded.
#pragma once

namespace TesterTools {

// True in development builds (every build type but Release).
bool DevelopmentBuild();
// Set by the program from its command line; off unless asked for.
void SetRequested(bool requested);
bool Requested();
// A replay sets them as its recording says, in any build: they change what
// the game's input does.
void Force(bool enabled);
// Offered in a development build, or when asked for, unless forced.
inline bool Offered(bool developmentBuild, bool requested) {
    return developmentBuild || requested;
}
bool Enabled();

} // namespace TesterTools
