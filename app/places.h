// Where the program keeps what it keeps between runs, by the desktop's rules for users' files:
// the game in the state folder, the window's settings in the configuration folder.
#pragma once

#include <string>

namespace app {

// $XDG_STATE_HOME/karometteran, or ~/.local/state/karometteran; empty when neither says where.
std::string StateFolder();
// $XDG_CONFIG_HOME/karometteran, or ~/.config/karometteran; empty when neither says where.
std::string ConfigFolder();
// The settings file in the configuration folder; empty when there is none.
std::string SettingsFile();
// The kept game's journal in the state folder; empty when there is none.
std::string JournalFile();
// Why the state folder (or the configuration folder) is unknown, in a few words.
std::string NoFolder(bool state);

}  // namespace app
