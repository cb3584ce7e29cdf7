// The platform singleton: start-up in its fixed order, shutdown in its fixed order, and the
// services every subsystem reaches through it.
#include "platform/platform.h"

#include <cstdlib>

#include "core/assetmanager.h"
#include "core/config.h"
#include "core/timer.h"
#include "files/diskfile.h"
#include "files/file.h"
#include "files/stringtable.h"
#include "files/xmlnode.h"
#include "graphics/renderer.h"
#include "gui/gamestate.h"
#include "gui/windowscript.h"
#include "linux/computerid.h"
#include "linux/platformdata.h"
#include "linux/sysevents.h"
#include "sound/soundmanager.h"
#include "text/minivecdraw.h"
#include "windows/windowmanager.h"

// Builds and tears down the one platform object, and passes service calls on to the TPlatformData
// it holds. The constructor publishes the object first, then fills in configuration, the random
// seed, the file roots and the string tables, each step using what earlier ones set. Configuration
// and timer calls are static and need no instance, while the getters and event calls read mData.
// The destructor frees the subsystems in a fixed order and clears the configuration and file
// system last.
TPlatform* TPlatform::mPlatform = nullptr;

// Already null while the destructor deletes the game state, the string table and the asset
// manager, so code they run must cope with that.
TPlatform* TPlatform::GetInstance()
{
    return mPlatform;
}

uint32_t TPlatform::Timer()
{
    return TTimer::Now();
}

void TPlatform::SetTimeSource(std::function<uint32_t()> source)
{
    TTimer::SetSource(std::move(source));
}

namespace {

// Text rather than a number, because the configuration map takes string values.
constexpr char const* kMemoryLimit = "100000000";
constexpr int kSeedWords = 4;

// One seed word from three draws of the C library's generator.
uint32_t SeedWord()
{
    // Separate statements fix the order of the draws; inside one expression the compiler could
    // choose it.
    uint32_t r1 = uint32_t(std::rand());
    uint32_t r2 = uint32_t(std::rand());
    uint32_t r3 = uint32_t(std::rand());
    // The product's low three bits are zero, so the third draw fills them. Draws of 3, 5 and 17
    // give 3 * 5 * 8 + (17 >> 3) = 122; larger products wrap modulo 2^32.
    return r1 * r2 * 8u + (r3 >> 3);
}

// Stores each child of the settings element as a configuration pair, name to content. Without that
// element the configuration stays as it was.
void ReadSettings()
{
    TXmlNode document;
    document.ParseFile("::assets/settings.xml");
    TXmlNode* settings = document.GetChild("settings");
    if (!settings)
        return;
    settings->ResetChildren();
    str name;
    TXmlNode* child = nullptr;
    while (settings->GetNextChild(&name, &child))
        TPlatform::SetConfig(child->GetName(), child->GetContent());
}

// The file's own name, in the case it has on disk.
str FileName(str const& resource)
{
    str path = TFile::TranslateResource(resource, false);
    // For a path a/b/strings.xml the last slash is at 3, so the result starts at 4: strings.xml.
    unsigned slash = path.find('/', str::kBackward);
    return slash == str::npos ? path : path.substr(slash + 1);
}

// Matches on the bare file name, so folder names play no part: strings_de.xml is merged,
// settings.xml is not.
void MergeStringTables(TStringTable* table, str const& folder)
{
    // Both the position of the listing and the resource found, so the loop body must leave it
    // unchanged.
    str cursor;
    while (TFile::GetNextFile(folder, &cursor, false)) {
        str name = FileName(cursor);
        if (name.substr(0, 6) == str("string") && name.find(str(".xml")) != str::npos)
            table->MergeStringTable(cursor);
    }
}

}  // namespace

// Takes ownership of data, which must arrive with its window manager and string table already
// made: both are used here without a check.
TPlatform::TPlatform(TPlatformData* data)
{
    mPlatform = this;
    TWindowHost::SetInstance(this);
    TTextHost::SetInstance(this);
    TRenderHost::SetInstance(this);
    InstallLookups();
    // Set ahead of ReadSettings, so that settings.xml can name the same keys afterwards.
    SetConfig("memorymax", kMemoryLimit);
    SetConfig("texturememorymax", kMemoryLimit);
    // The getters read through mData, so nothing above this line may call them.
    mData = data;
    uint32_t seed[kSeedWords];
    for (uint32_t& word : seed)
        word = SeedWord();
    mData->mRandom.SeedArray(seed, kSeedWords);
    mData->mWindowManager->AttachWindowScript(new TWindowScript(nullptr));
    SetConfig(kComputerId, ksGetComputerId());
    ReadSettings();
    // The roots must be set before the resource scan and the user: and common: merges below.
    TFile::mUserDir = mData->mUserDir;
    TFile::mCommonDir = mData->mCommonDir;
    TFile::mDesktopDir = mData->mDesktopDir;
    // Must follow ReadSettings, which can supply this key, and precede the scan.
    if (GetConfig(kFirstPeek, "").to_int() != 0)
        TFile::mFirstPeek = true;
    TDiskFileData::RemoveTemporaries(TFile::mUserDir);
    TFile::ScanForResources();
    // Only a successful load of strings.xml switches the table on; the two merges below run either
    // way.
    if (mData->mStringTable->LoadStringTable("strings.xml"))
        mData->mWindowManager->EnableStringTable(true);
    MergeStringTables(mData->mStringTable, "user:");
    MergeStringTables(mData->mStringTable, "common:");
    WriteDbg("%s, version %s.", mData->GetProductName().c_str(), mData->GetVersion().c_str());
    SetConfig(kGameName, mData->GetProductName());
    SetConfig(kGameVersion, mData->GetVersion());
}

// The layers below find the subsystems the platform owns through these.
void TPlatform::InstallLookups()
{
    // Reads mPlatform at each call instead of capturing it, so the lookup turns null as soon as
    // the destructor clears the pointer.
    TAssetManager::SetInstanceLookup([]() -> TAssetManager* {
        return mPlatform ? mPlatform->GetAssetManager() : nullptr;
    });
    TSoundManager::SetInstanceLookup([]() -> TSoundManager* {
        return mPlatform ? mPlatform->GetSoundManager() : nullptr;
    });
}

// Windows and tasks go first, while the singleton, the hosts and the sound manager can still be
// reached from their destructors.
TPlatform::~TPlatform()
{
    delete mData->mWindowManager;
    // Cleared so that later steps asking GetWindowManager get null instead of a dangling pointer.
    mData->mWindowManager = nullptr;
    mData->mTaskList.DestroyAll();
    delete mData->mSoundManager;
    mData->mSoundManager = nullptr;
    delete mData->mVecDraw;
    mData->mVecDraw = nullptr;
    TRenderer::ShutDown();
    // From here the instance lookups answer null, although mData and the asset manager still
    // exist.
    mPlatform = nullptr;
    TWindowHost::SetInstance(nullptr);
    TTextHost::SetInstance(nullptr);
    TRenderHost::SetInstance(nullptr);
    delete TGameState::GetInstance();
    delete mData->mStringTable;
    mData->mStringTable = nullptr;
    delete mData->mAssetManager;
    mData->mAssetManager = nullptr;
    // Must come after the deletes above, which reach their objects through it; the task list is
    // part of it.
    delete mData;
    TConfig::Clear();
    TFile::ShutDownFileSystem();
}

TWindowManager* TPlatform::GetWindowManager() const
{
    return mData->mWindowManager;
}

TStringTable* TPlatform::GetStringTable() const
{
    return mData->mStringTable;
}

TSoundManager* TPlatform::GetSoundManager() const
{
    return mData->mSoundManager;
}

TAssetManager* TPlatform::GetAssetManager() const
{
    return mData->mAssetManager;
}

// The list lives inside the platform data, so the pointer holds until the destructor deletes that.
TTaskList* TPlatform::GetTaskList() const
{
    return &mData->mTaskList;
}

void TPlatform::AdoptTask(TTask* task)
{
    mData->mTaskList.AdoptTask(task);
}

uint32_t TPlatform::Rand()
{
    return mData->mRandom.Rand32();
}

// Creates the manager on the first call and keeps it even when Init fails, so a later call retries
// on the same object.
bool TPlatform::InitSound()
{
    if (!mData->mSoundManager)
        mData->mSoundManager = new TSoundManager();
    return mData->mSoundManager->Init();
}

// The system's "new " command does nothing here but make the idle record its translation gives.
void TPlatform::CreateApplicationWindow()
{
    SysEvent command;
    command.kind = SysEvent::kOther;
    mData->QueueEvent(command);
}

// Ignores the code and only raises a flag, so control returns to the caller.
void TPlatform::Exit(int)
{
    mData->mExitRequested = true;
}

void TPlatform::GetEvent(TEvent* event)
{
    mData->GetEvent(event);
}

bool TPlatform::IsFullscreen() const
{
    return mData->IsFullscreen();
}

bool TPlatform::IsForeground() const
{
    return mData->IsForeground();
}

str TPlatform::GetConfig(str key, str fallback)
{
    return TConfig::GetConfig(key, fallback);
}

void TPlatform::SetConfig(str key, str value)
{
    TConfig::SetConfig(key, value);
}

bool TPlatform::IsEnabled(str key)
{
    return TConfig::IsEnabled(key);
}
