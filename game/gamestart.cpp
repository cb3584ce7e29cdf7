// Start-up: the engine run with the game's loading and unloading; shutdown writes the user files.
#include "game/gamestart.h"

#include <algorithm>

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/soundid.h"
#include "core/platform.h"
#include "game/features.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"

std::shared_ptr<CTVFont> ArialBig, ArialMed, ArialSmall;
std::shared_ptr<CTVFont> VerdanaBig, VerdanaMed, VerdanaSmall;
std::shared_ptr<CTVFont> OptionsFont;
std::shared_ptr<CTVTexture> particleGraphic, starGraphic, sparksGraphic, brightStar;
std::shared_ptr<CTVTexture> MonkeyWalkStart, MonkeyWalkMove, MonkeyWalkStop;
unsigned MenuClickSound = 0;
float loadingStep = 1;

namespace {

constexpr float kLoadingBarStep = 6.25f;
constexpr float kLoadingBarWidth = 500;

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

}  // namespace

void Main(TPlatform*, char const*)
{
    Initialize();
}

void Initialize()
{
    LoadOptionsData();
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
    LoadMusic();
    ForceDraw(true, true);
    loadingStep = 1;
    PreloadAtlasContent(0.0125f, OnLoadingProgress);
    LoadTextures();
    LoadHighScore();
    LoadCreditsNames("credits.xml");
    LoadFonts();
    InitializeDoubleUp();
    InitializeRoulette();
    InitializeMainMenu();
    StartupSlices = true;
}

void OnLoadingProgress()
{
    loadingStep = std::min(loadingStep + kLoadingBarStep, kLoadingBarWidth);
    ForceDraw(true, true);
}

void ExitGame()
{
    Finalize();
}

void UnloadingProc()
{
    SaveGameData(nullptr, nullptr);
    validPaylines.clear();
    validPaylines.shrink_to_fit();
    FreeResources();
}

void FreeResources()
{
    SaveHighScores();
    SaveOptionsData();
    FreeCreditsNames();
}
