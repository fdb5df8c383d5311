// Under Wine the first program of a session that starts while no desktop
// process runs starts one, which takes that program's standard error with it
// and outlives it by about a second: CTest, which waits for a test's output
// to end, would pay that second for every test. One process holding the
// desktop for the whole run, with its output going nowhere, takes that wait
// away.
#pragma once

// Holds the desktop, says so by creating the file `marker` in the working
// folder, and ends when released (or after an hour).
int HoldDesktop(const wchar_t* marker);
int ReleaseDesktop();
