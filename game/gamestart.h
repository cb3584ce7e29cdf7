// The game's start-up, loading and shutdown, and the assets every screen shares.
#pragma once

#include <memory>

class CTVFont;
class CTVImage;
class CTVTexture;
class TPlatform;

extern std::shared_ptr<CTVFont> ArialBig, ArialMed, ArialSmall;
extern std::shared_ptr<CTVFont> VerdanaBig, VerdanaMed, VerdanaSmall;
extern std::shared_ptr<CTVFont> OptionsFont;
extern std::shared_ptr<CTVTexture> particleGraphic, starGraphic, sparksGraphic, brightStar;
extern std::shared_ptr<CTVTexture> MonkeyWalkStart, MonkeyWalkMove, MonkeyWalkStop;
extern unsigned MenuClickSound;
// The loading bar's width in pixels.
extern float loadingStep;
extern CTVImage* GameLogo;
extern CTVImage* LoadingBar;

void Main(TPlatform* platform, char const* commandLine);
void Initialize();
void LoadingProc();
void InitializeGraphics();
void OnLoadingProgress();
// A line of the start-up timeline in the debug log: the event and the platform's time.
void LogTimeline(char const* event);
// The loading picture and bar go once the game screen covers them for good.
void DestroyLoadingScreen();
void ExitGame();
// The player's options, scores and game data, from the state the run has now.
void WriteUserFiles();
void UnloadingProc();
void FreeResources();
