#pragma once
// The text of an error as the program's error box shows it.

#include <string>

// The message, with a full stop added when its last character sorts after the
// full stop (a letter or a digit, say), as the desktop program's box does.
std::string ErrorBoxText(std::string Message);
