// The window manager in the form start-up needs: script attachment and the redraw flag.
#include "core/windowmanager.h"

#include "core/platform.h"
#include "core/windowscript.h"

TWindowManager* TWindowManager::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetWindowManager() : nullptr;
}

void TWindowManager::AttachWindowScript(TWindowScript* script)
{
    mScript = script;
    TPlatform::GetInstance()->AdoptTask(script);
}

bool TWindowManager::EnableStringTable(bool enable)
{
    return mScript ? mScript->EnableStringTable(enable) : false;
}
