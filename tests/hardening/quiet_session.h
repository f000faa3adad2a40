// A session with the window that types, edits, pastes, overflows and clears distinctive entries, run
// in a process of its own so that its standard output and error can be searched for them.
#pragma once

#include <array>
#include <string>

// What the session types (in TEntry order: ip, project, user, password).
inline const std::array<std::string, 4> kQuietEntries{
    "198.51.100.23", "Kestro-Quiet-Project", "quiet_operator",
    "Qx9#Pw-S\xC3\xA4kret\xE2\x82\xAC\xE6\x97\xA5\xE6\x9C\xAC"};
// Written to both streams at start and end (it shows the streams were captured whole).
inline constexpr const char* kQuietStart = "quiet session: start";
inline constexpr const char* kQuietDone = "quiet session: done";

// Runs the session; 0 when every step showed what it should.
int RunQuietSession();
