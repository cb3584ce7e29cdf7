// The platform implementation's life: the first resource scan, the managers, the folders.
#include "linux/platformdata.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "core/assetmanager.h"
#include "core/timer.h"
#include "files/file.h"
#include "files/stringtable.h"
#include "linux/sysevents.h"
#include "linux/sysfolders.h"
#include "sound/soundmanager.h"
#include "windows/windowmanager.h"

namespace {

// The user folder holds saves: only its owner reads it.
constexpr unsigned kUserFolderMode = 0700;
// The common folder is per user too, so no other user can plant string tables in it.
constexpr unsigned kCommonFolderMode = 0755;

}  // namespace

TPlatformData::TPlatformData(int, char**, bool)
{
    SysEventsStart();
    std::srand(unsigned(std::time(nullptr)));
    std::string resources = SysResourcesFolder("canopy-cash");
    if (!resources.empty() && chdir(resources.c_str()) != 0)
        WriteDbg("cannot enter the resources folder %s", resources.c_str());
    TFile::ScanForResources();
    mWindowManager = new TWindowManager();
    mAssetManager = new TAssetManager();
    mStringTable = new TStringTable();
    TTimer::Start();
    FindFolders();
    mVersion = CANOPY_BUNDLE_VERSION;
    mTitle = kBundleName;
}

// Leaving full screen and destroying the context happen when the event system stops,
// which also closes the window.
TPlatformData::~TPlatformData()
{
    delete mWindowManager;
    mWindowManager = nullptr;
    mTaskList.DestroyAll();
    delete mSoundManager;
    mSoundManager = nullptr;
    SysEventsStop();
}

str TPlatformData::GetProductName() const
{
    str name = kBundleName;
    name.downcase();
    return name;
}

void TPlatformData::FindFolders()
{
    std::string dataHome = SysDataHome();
    if (!dataHome.empty()) {
        // The user folder first, so a data folder made on the way is private too.
        std::string user = dataHome + "/" + kBundleName;
        if (SysMakeFolders(user, kUserFolderMode))
            mUserDir = user.c_str();
        std::string common = dataHome + "/Kestrel/" + kBundleName;
        if (SysMakeFolders(common, kCommonFolderMode))
            mCommonDir = common.c_str();
    }
    mDesktopDir = SysDesktopFolder().c_str();
    ResetDbg(mUserDir.c_str());
}
