// Start-up before the GUI: translations of the interface texts from $HOME, and
// the option --export-tr.
#pragma once

// Loads the translations and serves --export-tr. Returns true when the program
// should exit right away, with exitCode set.
bool AppStartup(int argc, char** argv, int& exitCode);
