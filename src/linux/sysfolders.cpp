// The folders the program lives in and writes to: the executable's, the resources',
// and the per-user XDG folders.
#include "linux/sysfolders.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Finds the program's folders and creates missing ones. Per-user lookups take an absolute
// environment variable first, then a path under the home folder, while resources are sought from
// the executable's own place. A failed lookup gives an empty string, to be tested before anything
// is appended to it.
bool IsFolder(std::string const& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder()
{
    char const* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    passwd const* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

std::string AbsoluteVariable(char const* name, std::string const& fallback)
{
    char const* value = std::getenv(name);
    if (value && value[0] == '/')
        return value;
    std::string home = HomeFolder();
    // Without a home the result stays empty instead of becoming a path under the root.
    return home.empty() ? "" : home + "/" + fallback;
}

}  // namespace

std::string SysExecutableFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    // readlink adds no terminating zero, so the returned length bounds the string.
    std::string executable(path, size_t(length));
    size_t slash = executable.rfind('/');
    // /opt/game/run gives /opt/game; for a program directly in the root the slash itself is kept.
    return slash == std::string::npos ? "" : executable.substr(0, slash == 0 ? 1 : slash);
}

std::string SysResourcesFolder(std::string const& package)
{
    std::string folder = SysExecutableFolder();
    if (folder.empty())
        return "";
    if (IsFolder(folder + "/assets"))
        return folder;
    std::string shared = folder + "/../share/" + package;
    return IsFolder(shared + "/assets") ? shared : "";
}

std::string SysDataHome()
{
    return AbsoluteVariable("XDG_DATA_HOME", ".local/share");
}

std::string SysDesktopFolder()
{
    return AbsoluteVariable("XDG_DESKTOP_DIR", "Desktop");
}

bool SysMakeFolders(std::string const& path, unsigned mode)
{
    if (path.empty())
        return false;
    // For /a/b/c this makes /a and /a/b; starting at 1 skips the leading slash. A failure here
    // surfaces in the steps below.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (!IsFolder(path.substr(0, slash)))
            mkdir(path.substr(0, slash).c_str(), mode);
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return false;
    // EEXIST also comes back for a plain file, so the type still has to be checked.
    return IsFolder(path);
}
