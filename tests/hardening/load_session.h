// The program's start-up with a description of the window given from outside, run in a process of
// its own so that a description that brings the program down ends only that process.
#pragma once

// Environment variable that holds the description of TMainForm the session loads.
inline constexpr const char* kLoadDescriptionVariable = "BROVIK_LOAD_DESCRIPTION";

// Creates the window from the description as the program does, shows it, turns the message loop
// once and writes "BarcodeQR1 <width>x<height> modules <count>" on the standard output; 0 when
// the window was created.
int RunLoadSession(const char* ADescription);
