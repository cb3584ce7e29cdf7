// Canopy Cash: the program's entry point.
#include "core/event.h"
#include "core/platform.h"
#include "core/renderer.h"

namespace {

// Until the game screens exist: the display, a cleared frame on every turn, and an end on the close request.
void Main(TPlatform* platform, char const*)
{
    platform->SetDisplay(800, 600, false);
    TRenderer* renderer = TRenderer::GetInstance();
    for (;;) {
        TEvent event;
        platform->GetEvent(&event);
        if (event.mType == TEvent::kCloseRequest || event.mType == TEvent::kQuit)
            return;
        if (!renderer->BeginDraw(false))
            continue;
        if (renderer->Begin2d()) {
            renderer->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
            renderer->End2d();
        }
        renderer->EndDraw(true);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return KestrelExec(argc, argv, Main, false);
}
