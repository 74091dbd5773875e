#pragma once
#include <string_view>

namespace dv {

// Shows a modal error message with one OK button through the desktop's dialog
// program (zenity, else xmessage), and waits until the user closes it. Does
// nothing, and so never blocks, when there is no display or no dialog program.
// The program is started with an argument list, never through a shell, so the
// message cannot be taken for a command or an option.
void showErrorBox(std::string_view title, std::string_view message);

}
