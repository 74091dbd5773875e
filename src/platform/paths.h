#pragma once
#include <filesystem>

namespace dv {

// The running executable (/proc/self/exe); empty when the system does not say.
std::filesystem::path programPath();

// The user's local application data of this game: $XDG_DATA_HOME (default
// ~/.local/share) + "Dorvik Games/Pelimar". Empty when no home is known.
std::filesystem::path localAppDataDir();

// The user's documents folder: XDG_DOCUMENTS_DIR from the user-dirs file
// (default ~/Documents). Empty when no home is known.
std::filesystem::path documentsDir();

// Where screenshots and videos go: the documents folder + "Pelimar/Capturas".
std::filesystem::path capturesDir();

}
