#pragma once

// A session with the window that types distinctive entries (see quiet_test.cpp); 0 when it ran through.
int RunQuietSession();
