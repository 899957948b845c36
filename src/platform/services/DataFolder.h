// Where the game keeps its files when no folder is given on the command line.
#pragma once

#include <string>

// $XDG_DATA_HOME/volley when that is an absolute path, else ~/.local/share/volley,
// else "volley-data" in the working folder. The folder is not created here.
std::string DefaultDataFolder();
