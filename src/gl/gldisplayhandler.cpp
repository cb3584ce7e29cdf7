// The display handler singleton, made and destroyed by the renderer.
#include "gl/gldisplayhandler.h"

TGLDisplayHandler* TGLDisplayHandler::mInstance = nullptr;

TGLDisplayHandler* TGLDisplayHandler::CreateInstance()
{
    delete mInstance;
    mInstance = new TGLDisplayHandler();
    return mInstance;
}

TGLDisplayHandler* TGLDisplayHandler::GetInstance()
{
    return mInstance;
}

void TGLDisplayHandler::DestroyInstance()
{
    delete mInstance;
    mInstance = nullptr;
}
