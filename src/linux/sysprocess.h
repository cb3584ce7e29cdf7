// Programs started for the player (the web browser), and the collection of those that ended.
#pragma once

// Runs a program found on the PATH with an argument vector ending in null, no shell involved;
// false when it cannot be started.
bool SysSpawn(char const* program, char* const argv[]);
// Collects every started program that has ended, without waiting for the others.
void SysReapChildren();
