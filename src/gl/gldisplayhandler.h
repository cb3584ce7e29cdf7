// The OpenGL display handler. This form only exists: the renderer makes it and the
// platform tells it when the display changes.
#pragma once

class TGLDisplayHandler {
public:
    TGLDisplayHandler(TGLDisplayHandler const&) = delete;
    TGLDisplayHandler& operator=(TGLDisplayHandler const&) = delete;

    static TGLDisplayHandler* CreateInstance();
    static TGLDisplayHandler* GetInstance();
    static void DestroyInstance();

    // Called at start-up and when the display configuration changes; nothing to rebuild.
    void RebuildDisplay() {}

private:
    TGLDisplayHandler() = default;

    static TGLDisplayHandler* mInstance;
};
