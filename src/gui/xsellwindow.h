// The cross-sell window: fills its child windows from "xsell/xsell.xml" and opens the links
// it describes in the web browser when a script asks.
#pragma once

#include <cstdint>

#include "core/str.h"
#include "windows/window.h"

void* TXSellWindowDynamicCreate();

class TXSellWindow : public TWindow {
public:
    static constexpr int kGameLinks = 7;

    // Binds "SetupXSell" and "LaunchGameLink" of the window script to this window.
    TXSellWindow();
    // Unbinds them when they are still bound to this window.
    ~TXSellWindow() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TXSellWindow"; }
    bool IsKindOf(intptr_t classId) const override;

    void SetupXSell();
    // 1 to 7 opens a game link, 0 the site link; other numbers nothing.
    void LaunchGameLink(int n);

    str const& GetGameLink(int n) const { return mGameLinks[n - 1]; }
    str const& GetSiteLink() const { return mSiteLink; }

private:
    void SetChildText(str const& name, str const& text);
    void HideChild(str const& name);
    void CentreChild(str const& name);

    str mGameLinks[kGameLinks];
    str mSiteLink;

    static TXSellWindow* sBound;
};
