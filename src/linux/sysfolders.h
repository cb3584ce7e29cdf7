// The folders the program lives in and writes to.
#pragma once

#include <string>

// The folder of the running executable (from /proc/self/exe); empty when unknown.
std::string SysExecutableFolder();
// The folder holding "assets/": beside the executable, else <executable>/../share/<package>;
// empty when neither holds it.
std::string SysResourcesFolder(std::string const& package);
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string SysDataHome();
// $XDG_DESKTOP_DIR when it is an absolute path, else ~/Desktop.
std::string SysDesktopFolder();
// Makes the folder and any missing parents with this mode (the umask applies).
// True when the folder exists afterwards.
bool SysMakeFolders(std::string const& path, unsigned mode);
