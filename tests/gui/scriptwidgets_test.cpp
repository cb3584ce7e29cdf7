// Scripted widgets: labels, button states, pictures, layers and the cross-sell window, through
// the platform's window script.
#include <gtest/gtest.h>

#include <string>

#include "files/file.h"
#include "gui/windowscript.h"
#include "gui/xsellwindow.h"
#include "support/scripttext.h"
#include "support/widgetfixture.h"
#include "windows/button.h"
#include "windows/text.h"

namespace {

// Run executes script text and Text evaluates an expression to a string, both in the window
// manager's own script state. Globals set by one call are therefore there for the next. The
// windows that scripts make are then looked up as children of mLogger.
class ScriptWidgetsTest : public WidgetTest {
protected:
    lua_State* L = mManager->GetScript()->GetState();

    void Run(std::string const& text) { RunScript(L, text); }
    std::string Text(std::string const& expression) { return ScriptResult(L, expression); }
};

TEST_F(ScriptWidgetsTest, LabelsOfTextWindowsAndButtons)
{
    Run("MakeDialog({ Text({ name = 'title', w = 200, h = 40, label = 'Hello' }),"
        "  Button({ name = 'ok', type = kToggle }), Window({ name = 'plain' }) })");
    struct Case {
        char const* expression;
        char const* result;
    };
    // The cases share one dialog and run in order, so the first label is read before a later case
    // changes it. A label that cannot be read comes back as a text built from the window's name,
    // while the queries for toggles and images answer false for a window of the wrong kind.
    Case const cases[] = {
        {"GetLabel('title')", "Hello"},
        {"GetLabel('plain')", "plain_is_not_a_TText_window_or_TButton"},
        {"GetLabel('nowhere')", "nowhere_is_not_found"},
        {"(function() SetLabel('title', 'Bye') return GetLabel('title') end)()", "Bye"},
        {"tostring(GetButtonToggleState('ok'))", "false"},
        {"(function() SetButtonToggleState('ok', true) return tostring(GetButtonToggleState('ok')) end)()", "true"},
        {"tostring(GetButtonToggleState('title'))", "false"},
        {"tostring(ImageLoaded('title'))", "false"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Text(c.expression), c.result) << c.expression;
    // The toggle was switched on by a script in the table above, and the button object itself has
    // to show it.
    EXPECT_TRUE(mLogger->GetChildWindow("ok")->GetCast<TButton>()->IsOn());
}

TEST_F(ScriptWidgetsTest, ScriptCommandsOfButtonsReachTheScript)
{
    // The second SetCommand names a window that does not exist, and the script has to get past it.
    Run("MakeDialog({ Button({ name = 'go' }) }) SetCommand('go', function() gPressed = 'yes' end)"
        "SetCommand('nowhere', function() end)");
    TButton* button = mLogger->GetChildWindow("go")->GetCast<TButton>();
    button->DoCommand();
    // No script waits: the command and its message are queued.
    EXPECT_EQ(Text("table.getn(gCommandQueue) .. gMessageQueue[1].name"), "1LuaAction:go");
    // The queued entry is a function that can be called, and running it carries out the button's
    // command.
    RunScript(L, "gCommandQueue[1]()");
    EXPECT_EQ(Text("gPressed"), "yes");
}

TEST_F(ScriptWidgetsTest, PicturesThatDoNotLoadLeaveTheImageEmpty)
{
    TBytes const picture = GreyPng(8, 8, 100);
    mSound.folder.Write("assets/shown.png", std::string(picture.begin(), picture.end()));
    // The scan has to follow the write, so that the new file is known before the script asks for
    // it. Scripts name it without the assets folder.
    TFile::ScanForResources();
    Run("MakeDialog({ Bitmap({ name = 'picture' }) }) SetBitmap('picture', 'shown.png')");
    // The first picture must really load, or the false after the missing one would prove nothing.
    ASSERT_EQ(Text("tostring(ImageLoaded('picture'))"), "true");
    // The picture shown before does not stay behind a name that loads nothing.
    Run("SetBitmap('picture', 'missing.png')");
    EXPECT_EQ(Text("tostring(ImageLoaded('picture'))"), "false");
    Run("DoSelectLayer(5) DoSelectLayer(-7)");
}

// The fixture builds a cross-sell window with eight description and button pairs, one more than
// the seven links the window keeps. A test writes the XML with Describe, calls SetupXSell and then
// looks at texts, links and shown flags.
class XSellTest : public ScriptWidgetsTest {
protected:
    XSellTest()
    {
        // The adjacent literals are joined without line breaks, so the spaces at their ends and
        // starts are what keeps the Lua words apart.
        Run("local t = { name = 'xsell', w = 800, h = 600 }"
            "for n = 1, 8 do"
            "  table.insert(t, Text({ name = 'descrip' .. n, w = 200, h = 40 }))"
            "  table.insert(t, Window({ name = 'xsellbutton' .. n, x = 100, y = 40, w = 20, h = 10 }))"
            "end "
            "table.insert(t, Window({ name = 'gamesite', y = 60, w = 20, h = 20 }))"
            "MakeDialog({ XSellWindow(t) })");
        mWindow = mLogger->GetChildWindow("xsell")->GetCast<TXSellWindow>();
    }

    // This has to come before SetupXSell, which reads the file. The scan makes the newly written
    // file known.
    void Describe(std::string const& xml)
    {
        mSound.folder.Write("assets/xsell/xsell.xml", xml);
        TFile::ScanForResources();
    }

    bool Shown(char const* name) { return mWindow->GetChildWindow(name)->GetFlags() & TWindow::kWindowShown; }
    // The text is copied into a std::string before the return value of GetText goes away.
    std::string TextOf(char const* name)
    {
        return mWindow->GetChildWindow(name)->GetCast<TText>()->GetText().c_str();
    }

    TXSellWindow* mWindow;
};

TEST_F(XSellTest, FillsGamesAndHidesTheRest)
{
    // The three games differ in their link text: given, empty and absent. Leaving out a sitelink
    // is deliberate too, because it is what hides the gamesite window.
    Describe("<xsell>"
             "<gameinfo description=\"One\" linktext=\"Play\" link=\"https://one.example\"/>"
             "<gameinfo description=\"Two\" linktext=\"\" link=\"https://two.example\"/>"
             "<gameinfo description=\"Three\" link=\"https://three.example\"/>"
             "<centertext text1=\"left\" text2=\"right\"/>"
             "</xsell>");
    Run("SetupXSell()");
    // With a link text, the description is followed by an anchor whose id is the name of the
    // game's button. With an empty one, as in the second game, the description stands alone.
    EXPECT_EQ(TextOf("descrip1"),
              "One <u><font color=\"003cff\"><a id='xsellbutton1'>Play</a></font></u>");
    EXPECT_EQ(TextOf("descrip2"), "Two");
    // The third game has no link text, but its link is still kept and its button stays shown.
    EXPECT_STREQ(mWindow->GetGameLink(3).c_str(), "https://three.example");
    EXPECT_EQ(TextOf("descrip4"), "");
    EXPECT_TRUE(Shown("descrip3"));
    EXPECT_TRUE(Shown("xsellbutton3"));
    for (char const* name : {"descrip4", "xsellbutton4", "descrip8", "xsellbutton8", "gamesite"})
        EXPECT_FALSE(Shown(name)) << name;
    // Buttons are centred on their former corner.
    EXPECT_EQ(mWindow->GetChildWindow("xsellbutton1")->GetRect().left, 90);
    // The button was made at 100, 40 with a size of 20 by 10. Moving it by half its size gives 100
    // - 10 = 90 and 40 - 5 = 35.
    EXPECT_EQ(mWindow->GetChildWindow("xsellbutton1")->GetRect().top, 35);
}

TEST_F(XSellTest, MoreThanSevenGamesKeepSevenLinks)
{
    std::string xml = "<xsell><sitelink link=\"https://site.example\"/>";
    // Nine games are written for eight slots and seven links. The eighth slot has a window and a
    // game to show, yet it has to be hidden because the list stops at seven.
    for (int n = 1; n <= 9; n++) {
        std::string count = std::to_string(n);
        xml += "<gameinfo description=\"g" + count + "\" link=\"https://g" + count + "\"/>";
    }
    Describe(xml + "</xsell>");
    mWindow->SetupXSell();
    EXPECT_STREQ(mWindow->GetGameLink(7).c_str(), "https://g7");
    EXPECT_STREQ(mWindow->GetSiteLink().c_str(), "https://site.example");
    EXPECT_FALSE(Shown("descrip8"));
    EXPECT_TRUE(Shown("gamesite"));
}

TEST_F(XSellTest, AMissingFileHidesEverything)
{
    mWindow->SetupXSell();
    for (char const* name : {"descrip1", "xsellbutton1", "descrip8"})
        EXPECT_FALSE(Shown(name)) << name;
    // With no file the gamesite window stays as it was made. It is hidden when a file is read that
    // has no sitelink.
    EXPECT_TRUE(Shown("gamesite"));
    // The indexes lie below, above and at the start of the range while no link is filled, and the
    // calls have to return.
    Run("LaunchGameLink(-1) LaunchGameLink(9) LaunchGameLink(0)");
}

TEST_F(XSellTest, ItsGlobalsGoWithTheWindow)
{
    EXPECT_EQ(Text("type(SetupXSell)"), "function");
    // The window is taken out of its parent before it is deleted, so the parent does not keep a
    // pointer to it. Its destruction removes the script globals, and mWindow must not be used
    // afterwards.
    mLogger->OrphanChild(mWindow);
    delete mWindow;
    EXPECT_EQ(Text("type(SetupXSell) .. type(LaunchGameLink)"), "nilnil");
}

}  // namespace
