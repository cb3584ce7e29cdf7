// Start-up: the engine run with the game's loading and unloading; shutdown writes the user files.
#include "game/gamestart.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/soundid.h"
#include "core/debuglog.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "game/spin.h"
#include "image/decodeahead.h"
#include "platform/platform.h"

std::shared_ptr<CTVFont> ArialBig, ArialMed, ArialSmall;
std::shared_ptr<CTVFont> VerdanaBig, VerdanaMed, VerdanaSmall;
std::shared_ptr<CTVFont> OptionsFont;
std::shared_ptr<CTVTexture> particleGraphic, starGraphic, sparksGraphic, brightStar;
std::shared_ptr<CTVTexture> MonkeyWalkStart, MonkeyWalkMove, MonkeyWalkStop;
unsigned MenuClickSound = 0;
float loadingStep = 1;
CTVImage* GameLogo = nullptr;
CTVImage* LoadingBar = nullptr;

namespace {

constexpr float kLoadingBarStep = 6.25f;
constexpr float kLoadingBarWidth = 500;
constexpr unsigned kStartupSlices = 5;
constexpr char kLoadingPicture[] = "graphics/loadingscreen.jpg";
constexpr char kLogoPicture[] = "graphics/logoscreen.jpg";

// The loading that waits for the logo to rest has not run yet.
bool LoadingPending = false;
unsigned LogoStripsInPlace = 0;
// The loading bar's redraws, for the timeline: how many, and the time they took.
unsigned LoadingRedraws = 0;
std::chrono::steady_clock::duration LoadingRedrawTime{};
// Fetched behind the logo, so the menu that follows it is built without decoding them.
std::vector<std::shared_ptr<CTVTexture>> MenuPictures;

std::shared_ptr<CTVFont> LoadFont(char const* file)
{
    auto font = std::make_shared<CTVFont>();
    font->Create(file);
    return font;
}

void LoadMusic()
{
    SetMusicVolume(float(musicVolume[CurrentPlayerID]));
    SetSoundVolume(float(soundVolume[CurrentPlayerID]));
    PlayMusic(GetMusic("music/menumusic.ogg"), 0, false, false);
    for (char const* name : {"music/featuremusic.ogg", "music/song1.ogg", "music/song2.ogg", "music/song3.ogg",
                             "music/song4.ogg"})
        GetMusic(name);
    MenuClickSound = GetSound("sounds/buttonpress.ogg");
}

void LoadTextures()
{
    particleGraphic = CTVTexture::Get("graphics/particle.png");
    starGraphic = CTVTexture::Get("graphics/star.png");
    sparksGraphic = CTVTexture::Get("graphics/image15.png");
    brightStar = CTVTexture::Get("graphics/star3.png");
    MonkeyWalkStart = CTVTexture::Get("graphics/monkeystart.png");
    MonkeyWalkMove = CTVTexture::Get("graphics/monkeywalk.png");
    MonkeyWalkStop = CTVTexture::Get("graphics/monkeystop.png");
}

void LoadFonts()
{
    ArialBig = LoadFont("fonts/arial_big.fnt");
    ArialMed = LoadFont("fonts/arial_med.fnt");
    ArialSmall = LoadFont("fonts/arial_small.fnt");
    VerdanaBig = LoadFont("fonts/verdana_big.fnt");
    VerdanaMed = LoadFont("fonts/verdana_med.fnt");
    VerdanaSmall = LoadFont("fonts/verdana_small.fnt");
    OptionsFont = LoadFont("fonts/options.fnt");
}

// The loading picture and its empty bar, drawn at once so they show before the long loads.
void ShowLoadingScreen()
{
    LoadingBar = new CTVImage(CTVTexture::Get("graphics/fullbar.jpg"), 1, 0, true);
    GameLogo = new CTVImage(nullptr, 0, 0, true);
    GameLogo->SetWindowName("GameLogo");
    AdoptChild(GameLogo, true, nullptr);
    GameLogo->SetGraphic(CTVTexture::Get(kLoadingPicture), 0, 0);
    GameLogo->SetBounds(0, 0, 800, 600);
    AdoptChild(LoadingBar, false, nullptr);
    LoadingBar->SetBounds(163, 478, 1, 28);
    ForceDraw(true, true);
}

// A full-screen picture that slices in from above and, 1.6 s later, hands on to the next step.
CTVSlicedDialog* ShowSlicedPicture(char const* file, char const* pictureName, char const* slicesName,
                                   void (*onExpire)())
{
    auto* picture = new CTVImage(CTVTexture::Get(file), 0, 0, false);
    picture->SetWindowName(pictureName);
    AdoptChild(picture, true, nullptr);
    auto* slices = new CTVSlicedDialog;
    slices->SetWindowName(slicesName);
    AdoptChild(slices, true, nullptr);
    const unsigned width = unsigned(GetScreenWidth());
    const unsigned height = unsigned(GetScreenHeight());
    picture->SetBounds(0, 0, width, height);
    slices->SetBounds(0, 0, width, height);
    slices->AdoptChild(picture, true);
    slices->BringToFront();
    slices->SetSliceDirection(kSlicesDownLeftFirst);
    slices->SetNumberOfSlices(kStartupSlices);
    slices->PopIn(0.333f, false, true);
    slices->SetAutoExpireInterval(1600);
    slices->SetOnTimerExpire(onExpire);
    return slices;
}

void ShowFirstMenu()
{
    InitializeMainMenu();
    MenuPictures.clear();
    LogTimeline("menu built");
}

void ShowSplashScreen()
{
    ShowSlicedPicture("graphics/splash.jpg", "SplashBack", "SplashSlices", ShowFirstMenu);
}

void AfterLogo()
{
    LogTimeline("logo expired");
    if (CTVTexture::Get("graphics/splash.jpg"))
        ShowSplashScreen();
    else
        ShowFirstMenu();
}

// What the menu and the game need and the loading screen and the logo do not: read while the logo
// rests, when a pause in drawing shows nothing and its clock catches the pause up.
void LoadBehindLogo()
{
    LoadingPending = false;
    LoadTextures();
    LoadHighScore();
    LoadCreditsNames("credits.xml");
    LoadFonts();
    LogTimeline("fonts loaded");
    InitializeDoubleUp();
    InitializeRoulette();
    LogTimeline("gambles built");
    MenuPictures = FetchMenuPictures();
    DropDecodedAhead();
    // Only now is every file read, so writing them back cannot replace a player's saves with defaults.
    TPlatform::OnDisplayLost(WriteUserFiles);
    WriteDbg("Loaded");
}

void OnLogoStripInPlace(unsigned)
{
    if (++LogoStripsInPlace == kStartupSlices && LoadingPending)
        LoadBehindLogo();
}

void ShowVantorelLogo()
{
    LogoStripsInPlace = 0;
    ShowSlicedPicture(kLogoPicture, "VTLogo", "VTSlices", AfterLogo)
        ->SetOnSliceBouncedBack(OnLogoStripInPlace);
}

// The fonts and pictures go while the engine's tables and the renderer they live in are still there.
void ReleaseSharedAssets()
{
    for (auto* font : {&ArialBig, &ArialMed, &ArialSmall, &VerdanaBig, &VerdanaMed, &VerdanaSmall, &OptionsFont})
        font->reset();
    for (auto* texture : {&particleGraphic, &starGraphic, &sparksGraphic, &brightStar, &MonkeyWalkStart,
                          &MonkeyWalkMove, &MonkeyWalkStop})
        texture->reset();
    MenuPictures.clear();
}

}  // namespace

void Main(TPlatform*, char const*)
{
    Initialize();
}

void Initialize()
{
    LoadOptionsData();
    // The loading screen's and the logo's pictures decode while the window is made.
    DecodeAhead({kLoadingPicture, kLogoPicture});
    Initialize(TPlatform::GetInstance(), "Canopy Cash", 800, 600, fullScreen[CurrentPlayerID], LoadingProc,
               UnloadingProc);
}

void LoadingProc()
{
    SetScreenDesignSize(800, 600);
    InitializeGraphics();
}

void InitializeGraphics()
{
    LogTimeline("loading");
    LoadMusic();
    ShowLoadingScreen();
    LogTimeline("loading screen");
    loadingStep = 1;
    LoadingRedraws = 0;
    LoadingRedrawTime = {};
    PreloadAtlasContent(0.0125f, OnLoadingProgress);
    LogTimeline("atlas preloaded");
    WriteDbg("Timeline: loading bar drawn %u times in %.1f ms", LoadingRedraws,
             std::chrono::duration<double, std::milli>(LoadingRedrawTime).count());
    LoadingPending = true;
    ShowVantorelLogo();
    StartupSlices = true;
    LogTimeline("logo shown");
}

void LogTimeline(char const* event)
{
    WriteDbg("Timeline: %s at %u ms", event, unsigned(TPlatform::Timer()));
}

void DestroyLoadingScreen()
{
    DestroyGameWindow(&GameLogo);
    DestroyGameWindow(&LoadingBar);
}

void OnLoadingProgress()
{
    loadingStep = std::min(loadingStep + kLoadingBarStep, kLoadingBarWidth);
    if (LoadingBar && LoadingBar->GetAnimation())
        LoadingBar->GetAnimation()->SetPatternWidth(float(unsigned(loadingStep)));
    if (LoadingBar)
        LoadingBar->SetWindowSize(unsigned(loadingStep), 28);
    const auto start = std::chrono::steady_clock::now();
    ForceDraw(true, true);
    LoadingRedrawTime += std::chrono::steady_clock::now() - start;
    ++LoadingRedraws;
}

// The engine destroys the root's windows before the unloading, so the gambles' histories are taken now.
void ExitGame()
{
    KeepGambleHistories(GambleDoubleUp(), GambleRoulette());
    Finalize();
}

void WriteUserFiles()
{
    BankPendingWin();
    SaveGameData(GambleDoubleUp(), GambleRoulette());
    SaveHighScores();
    SaveOptionsData();
}

// A run that ends before its files were read leaves them as they are.
void UnloadingProc()
{
    TPlatform::OnDisplayLost(nullptr);
    if (!LoadingPending)
        WriteUserFiles();
    LoadingPending = false;
    validPaylines.clear();
    validPaylines.shrink_to_fit();
    FreeResources();
}

void FreeResources()
{
    FreeCreditsNames();
    ReleaseSharedAssets();
}
