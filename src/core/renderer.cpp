// The renderer's life and its display handler.
#include "core/renderer.h"

#include "gl/gldisplayhandler.h"

// Ties the display handler's lifetime to a single renderer, created on demand and destroyed by
// ShutDown.
TRenderer* TRenderer::mInstance = nullptr;

TRenderer::TRenderer()
{
    TGLDisplayHandler::CreateInstance();
}

TRenderer::~TRenderer()
{
    TGLDisplayHandler::DestroyInstance();
}

TRenderer* TRenderer::GetInstance()
{
    if (!mInstance)
        mInstance = new TRenderer();
    return mInstance;
}

void TRenderer::ShutDown()
{
    // Without a renderer this deletes null, so repeated calls do nothing.
    delete mInstance;
    mInstance = nullptr;
}

bool TRenderer::ToggleHUD()
{
    mHUD = !mHUD;
    return mHUD;
}
