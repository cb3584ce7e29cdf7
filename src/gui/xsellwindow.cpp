// The cross-sell window: its description file, its links and its script globals.
#include "gui/xsellwindow.h"

#include "files/xmlnode.h"
#include "lua/lua.h"
#include "script/lpcd.h"
#include "windows/text.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"
#include "windows/windowmanagerscript.h"

namespace {

// Fills the cross-sell window from an XML description and opens its links in the browser. The
// constructor binds SetupXSell and LaunchGameLink as script globals when a script state exists;
// the script calls the first to fill in texts and links, and the second with a number to open one.
// sBound records which window those globals point to, so that its destructor can remove them.
lua_State* ScriptState()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

// The description file may come from a folder the user can write: open web links only.
bool IsWebLink(str const& link)
{
    return link.substr(0, 7) == str("http://") || link.substr(0, 8) == str("https://");
}

}  // namespace

TXSellWindow* TXSellWindow::sBound = nullptr;

void* TXSellWindowDynamicCreate()
{
    return new TXSellWindow;
}

// A newer window replaces the bindings of an older one, as both use the same global names. Without
// a script state nothing is bound and sBound stays unchanged.
TXSellWindow::TXSellWindow()
{
    lua_State* L = ScriptState();
    if (!L)
        return;
    LPCD::Register(L, "SetupXSell", this, &TXSellWindow::SetupXSell);
    LPCD::Register(L, "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
    sBound = this;
}

TXSellWindow::~TXSellWindow()
{
    // If window B was made after window A, sBound is B, so destroying A must leave the globals
    // alone because they call into B.
    if (sBound != this)
        return;
    sBound = nullptr;
    lua_State* L = ScriptState();
    if (!L)
        return;
    // The globals hold a pointer to this window; setting them to nil keeps scripts from calling a
    // destroyed object.
    for (char const* name : {"SetupXSell", "LaunchGameLink"}) {
        lua_pushstring(L, name);
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
}

intptr_t TXSellWindow::ClassId()
{
    // The static initializer registers the factory once, on the first call, and later calls return
    // the same id.
    static intptr_t const id = RegisterFactory(&TXSellWindowDynamicCreate);
    return id;
}

bool TXSellWindow::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}

void TXSellWindow::SetChildText(str const& name, str const& text)
{
    TWindow* window = GetChildWindow(name, -1);
    if (TText* textWindow = window ? window->GetCast<TText>() : nullptr)
        textWindow->SetText(text);
}

void TXSellWindow::HideChild(str const& name)
{
    if (TWindow* window = GetChildWindow(name, -1))
        window->SetFlags(window->GetFlags() & ~uint32_t(kWindowShown));
}

// Treats the present left and top as the wanted centre and moves the window back by half its size:
// at 100, 40 with a size of 60 by 20 it goes to 70, 30. Calling it again shifts it again.
void TXSellWindow::CentreChild(str const& name)
{
    TWindow* window = GetChildWindow(name, -1);
    if (!window)
        return;
    TRect const& rect = window->GetRect();
    window->SetWindowPos(rect.left - int(window->GetWindowWidth()) / 2,
                         rect.top - int(window->GetWindowHeight()) / 2);
}

// Without an "xsell" node no game is counted, so the numbered descriptions and buttons are all
// hidden, while the centring at the end still runs.
void TXSellWindow::SetupXSell()
{
    TXmlNode document;
    document.ParseFile("xsell/xsell.xml");
    TXmlNode* xsell = document.GetChild("xsell");
    int games = 0;
    if (xsell) {
        xsell->ResetChildren();
        str name;
        TXmlNode* child = nullptr;
        while (xsell->GetNextChild(&name, &child)) {
            // Entries past kGameLinks are skipped, which keeps the index into mGameLinks within
            // its bounds.
            if (name != str("gameinfo") || games == kGameLinks)
                continue;
            games++;
            str text = child->GetAttribute("description", nullptr);
            str linkText = child->GetAttribute("linktext", nullptr);
            // The link text is appended to the description as an anchor whose id carries the
            // game's number, xsellbutton3 for the third. A game without link text gets the plain
            // description.
            if (linkText.length() > 0)
                text += str::getFormatted(" <u><font color=\"003cff\"><a id='xsellbutton%d'>", games) + linkText
                        + str("</a></font></u>");
            SetChildText(str::getFormatted("descrip%d", games), text);
            mGameLinks[games - 1] = child->GetAttribute("link", nullptr);
        }
        if (TXmlNode* site = xsell->GetChild("sitelink"))
            mSiteLink = site->GetAttribute("link", nullptr);
        else
            HideChild("gamesite");
        if (TXmlNode* centre = xsell->GetChild("centertext")) {
            SetChildText("centertext1", centre->GetAttribute("text1", nullptr));
            SetChildText("centertext2", centre->GetAttribute("text2", nullptr));
        }
    }
    // Hides the places left over: with three games these are descrip4 to descrip8 and xsellbutton4
    // to xsellbutton8.
    for (int n = games + 1; n <= 8; n++) {
        HideChild(str::getFormatted("descrip%d", n));
        HideChild(str::getFormatted("xsellbutton%d", n));
    }
    for (int n = 1; n <= kGameLinks; n++)
        CentreChild(str::getFormatted("xsellbutton%d", n));
    for (char const* name : {"sitelogo", "kestrellogo", "gamesite"})
        CentreChild(name);
}

// Number 0 is the site link and 1 to kGameLinks are the games, so game 1 reads mGameLinks[0].
// Other numbers are ignored, and so is a link that does not begin with one of the two web
// prefixes.
void TXSellWindow::LaunchGameLink(int n)
{
    if (n < 0 || n > kGameLinks)
        return;
    str const& link = n == 0 ? mSiteLink : mGameLinks[n - 1];
    TWindowHost* host = TWindowHost::GetInstance();
    if (host && IsWebLink(link))
        host->OpenBrowser(link.c_str());
}
