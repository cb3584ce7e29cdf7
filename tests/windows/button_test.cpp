// Buttons: layers by mouse state, holding the mouse, clicks and their messages, commands,
// radio groups, the click mask and sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/widgetfixture.h"
#include "windows/button.h"
#include "windows/image.h"
#include "windows/layeredwindow.h"

namespace {

using testing::ElementsAre;

// Lets a test pass a lambda as a button's command. The lambdas below capture locals by reference,
// so the button must not run its command after those locals are gone.
class FunctionAction : public TButton::Action {
public:
    explicit FunctionAction(std::function<void(TButton*)> run) : mRun(std::move(run)) {}
    void DoAction(TButton* button) override { mRun(button); }

private:
    std::function<void(TButton*)> mRun;
};

class ButtonTest : public WidgetTest {
protected:
    // A button at (100, 100), 40 x 20, with one probe per layer named after the layer and a label
    // filed under every layer.
    TButton* AddButton(TWindow* parent, char const* name, TButton::EType type = TButton::kPush)
    {
        TButton* button = new TButton;
        button->SetName(name);
        button->SetType(type);
        button->SetWindowPos(100, 100);
        button->SetWindowSize(40, 20);
        char const* layers[] = {"up", "down", "hover", "hoveron"};
        // AdoptChild files a child under the current layer, so the layer is chosen before each
        // adoption. Index 0 is the up layer, 1 down, 2 hover and 3 hoveron.
        for (int layer = 0; layer < 4; ++layer) {
            button->SetCurrentLayer(layer);
            button->AdoptChild(new Probe(&mLog, layers[layer], TRect(0, 0, 40, 20)), true);
        }
        // With all layers current, the label is filed under each of them and stays visible
        // whichever one shows. That is why the expected strings below end in "label".
        button->SetCurrentLayer(TLayeredWindow::kAllLayers);
        button->AdoptChild(new Probe(&mLog, "label", TRect(0, 0, 40, 20)), true);
        parent->AdoptChild(button, true);
        return button;
    }

    // The names of the button's shown children.
    static std::string Shown(TButton* button)
    {
        // The child list is walked backwards so that names come out in the order of adoption: the
        // layer's probe first, then the label, as in "hover label".
        std::string shown;
        for (auto it = button->GetChildren().rbegin(); it != button->GetChildren().rend(); ++it) {
            if ((*it)->GetFlags() & TWindow::kWindowShown)
                shown += std::string(shown.empty() ? "" : " ") + (*it)->GetName().c_str();
        }
        return shown;
    }

    // The move comes first so that the press starts from the hover state. The default point (110,
    // 110) lies inside the button from AddButton, which covers x 100 to 139 and y 100 to 119.
    void Click(int x = 110, int y = 110)
    {
        Send(TEvent::kMouseMove, x, y);
        Send(TEvent::kMouseDown, x, y);
        Send(TEvent::kMouseUp, x, y);
    }

    // A button built from the style as a script builds it: Init, a label child, PostChildrenInit.
    TButton* BuildButton(std::string const& style)
    {
        // The order of the calls matters. The button has a parent before Init runs, and the label
        // is adopted before PostChildrenInit, so that last step works on a button that already has
        // its child.
        TButton* button = new TButton;
        mLogger->AdoptChild(button, true);
        TWindowStyle& built = Style(style);
        button->Init(built);
        TWindow* label = new TWindow;
        label->SetName("label");
        button->AdoptChild(label, true);
        button->PostChildrenInit(built);
        return button;
    }


    // The names filed under each layer, as "name name|name|...".
    static std::string Layers(TButton* button)
    {
        // A child filed under several layers is listed once for each. A bare label on four layers
        // therefore reads "label|label|label|label".
        std::string layers;
        for (unsigned layer = 0; layer < button->GetLayerCount(); ++layer) {
            if (layer > 0)
                layers += "|";
            std::string names;
            for (TWindow* child : button->GetLayer(layer))
                names += std::string(names.empty() ? "" : " ") + child->GetName().c_str();
            layers += names;
        }
        return layers;
    }

    str MakeSound(char const* file)
    {
        std::string path = mSound.folder.Path() + "/" + file;
        EXPECT_TRUE(WriteBytes(path, EncodeOgg(22050, 1, 2205)));
        return str(("::" + path).c_str());
    }
};

TEST_F(ButtonTest, MouseStatesShowTheirLayersAndHoldTheMouse)
{
    TButton* button = AddButton(mLogger, "ok");
    button->SetState(TButton::kMouseUp);
    // The steps run in order on one button, each starting from the state the last one left. (139,
    // 119) is the last point inside the button and (140, 119) the first one outside. The button
    // listens to the mouse while hovered or pressed and lets go as soon as the pointer leaves,
    // even in the middle of a press.
    struct Step {
        int32_t type, x, y;
        TButton::EMouseState state;
        char const* shown;
        bool listening;
    } const steps[] = {
        {TEvent::kMouseMove, 110, 110, TButton::kMouseHover, "hover label", true},
        {TEvent::kMouseDown, 110, 110, TButton::kMouseDown, "down label", true},
        {TEvent::kMouseMove, 300, 300, TButton::kMouseUp, "up label", false},
        {TEvent::kMouseDown, 139, 119, TButton::kMouseDown, "down label", true},
        {TEvent::kMouseUp, 139, 119, TButton::kMouseHover, "hover label", true},
        {TEvent::kMouseMove, 140, 119, TButton::kMouseUp, "up label", false},
    };
    for (Step const& s : steps) {
        Send(s.type, s.x, s.y);
        EXPECT_EQ(button->GetState(), s.state) << s.type << " " << s.x;
        EXPECT_EQ(Shown(button), s.shown) << s.type << " " << s.x;
        EXPECT_EQ(mManager->IsMouseListener(button), s.listening) << s.type << " " << s.x;
    }
    // Two presses were made, but the first was dragged off the button, so only the release at
    // (139, 119) posts a message.
    EXPECT_THAT(Messages(), ElementsAre("logger message 3 ok logger"));
}

TEST_F(ButtonTest, AReleaseWithoutAPressOrOutsideClicksNothing)
{
    TButton* button = AddButton(mLogger, "ok");
    // The first release finds the button hovered but never pressed. The second follows a real
    // press but lands at x 200, outside the button. Neither may count as a click.
    Send(TEvent::kMouseMove, 110, 110);
    Send(TEvent::kMouseUp, 110, 110);
    Send(TEvent::kMouseDown, 110, 110);
    Send(TEvent::kMouseUp, 200, 110);
    EXPECT_EQ(button->GetState(), TButton::kMouseUp);
    EXPECT_THAT(Messages(), ElementsAre());
}

TEST_F(ButtonTest, ToggleAndRadioButtonsShowTheirOnLayers)
{
    TButton* toggle = AddButton(mLogger, "toggle", TButton::kToggle);
    toggle->SetState(TButton::kMouseUp);
    EXPECT_EQ(Shown(toggle), "up label");
    // The click switches the toggle on and leaves the pointer over it, so the hoveron layer shows
    // instead of hover.
    Click();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(Shown(toggle), "hoveron label");
    // While on, a pressed toggle shows the up layer, the reverse of an unpressed one. It only
    // switches off at the release.
    Send(TEvent::kMouseDown, 110, 110);
    EXPECT_EQ(Shown(toggle), "up label");
    Send(TEvent::kMouseUp, 110, 110);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Shown(toggle), "hover label");
    // The pointer is moved away first so that SetOn is seen in the resting state, where a toggle
    // that is on shows the down layer.
    Send(TEvent::kMouseMove, 300, 300);
    toggle->SetOn(true);
    EXPECT_EQ(Shown(toggle), "down label");
}

TEST_F(ButtonTest, ARadioButtonSwitchesOffTheRestOfItsGroupOnly)
{
    TWindow* panel = new TWindow;
    mLogger->AdoptChild(panel, true);
    // Back to front: a b | c d e | f, with groups starting at c and f.
    std::vector<TButton*> buttons;
    // All six can be on together here because no button has been marked as the start of a group
    // yet, and in that case SetOn leaves the other buttons alone.
    for (char const* name : {"a", "b", "c", "d", "e", "f"}) {
        buttons.push_back(AddButton(panel, name, TButton::kRadio));
        buttons.back()->SetOn(true);
    }
    TButton* plain = AddButton(panel, "plain", TButton::kToggle);
    plain->SetOn(true);
    buttons[2]->SetBeginGroup(true);
    buttons[5]->SetBeginGroup(true);
    // Gives a letter for each button that is on and a dash for each that is off, so "ab-d-f" means
    // c and e are off.
    auto on = [&] {
        std::string names;
        for (TButton* b : buttons)
            names += b->IsOn() ? b->GetName().c_str() : "-";
        return names;
    };
    // The run a, b has no button marked as its start, so setting b leaves a on as well.
    buttons[1]->SetOn(true);
    EXPECT_EQ(on(), "abcdef");
    // d was already on, yet setting it again still clears c and e. The clearing stops at f, which
    // starts the next group.
    buttons[3]->SetOn(true);
    EXPECT_EQ(on(), "ab-d-f");
    // Setting the button that starts a group clears the ones after it: d goes off, while b before
    // it and f in the next group keep their state.
    buttons[2]->SetOn(true);
    EXPECT_EQ(on(), "abc--f");
    EXPECT_TRUE(plain->IsOn());
}

TEST_F(ButtonTest, TheClickMaskLetsGoOnDarkPixels)
{
    TButton* button = AddButton(mLogger, "masked");
    // Left half near black, right half bright.
    button->SetClickMask(MakeTexture(2, 1, [](int x, int) {
        return x == 0 ? TColor32(19, 19, 19, 255) : TColor32(20, 0, 0, 255);
    }));
    struct Case {
        int x;
        TButton::EMouseState state;
    } const cases[] = {{105, TButton::kMouseUp}, {119, TButton::kMouseUp}, {120, TButton::kMouseDown},
                       {139, TButton::kMouseDown}};
    for (Case const& c : cases) {
        Send(TEvent::kMouseDown, c.x, 110);
        EXPECT_EQ(button->GetState(), c.state) << c.x;
        EXPECT_EQ(mManager->IsMouseListener(button), c.state != TButton::kMouseUp) << c.x;
        // Puts the button back to rest between cases. Otherwise the press at 120 would still be
        // held when the one at 139 is sent.
        button->OnMouseLeave();
    }
}

TEST_F(ButtonTest, ACloseButtonClosesItsDialogBeforeThePress)
{
    // The dialog is made large enough to contain the button at (100, 100), so that the click can
    // reach it.
    ProbeModal* dialog = new ProbeModal(&mLog, "dialog");
    dialog->SetWindowSize(800, 600);
    mManager->PushModal(dialog);
    TButton* button = AddButton(dialog, "done");
    button->SetClose(true);
    Click();
    // The dialog is gone by the time the press arrives, so the press goes to the top modal window.
    EXPECT_THAT(Messages(), ElementsAre("dialog message 1 " + std::string(dialog->GetWindowIdText().c_str()) + " -",
                                        "logger message 3 done -"));
    EXPECT_EQ(mManager->GetTopModalWindow(), mLogger);
    // Closing through a button also leaves the button's name in the script's gReturnValue.
    EXPECT_EQ(ScriptResult(ScriptState(), "gReturnValue"), "done");
}

TEST_F(ButtonTest, ACommandThatTakesTheDialogAwayDropsThePress)
{
    // Once the command has removed the dialog, an ordinary press has nowhere to go and is dropped.
    // With SetSendToParent the press still arrives, at the logger.
    for (bool sendToParent : {false, true}) {
        ProbeModal* dialog = new ProbeModal(&mLog, "dialog");
        dialog->SetWindowSize(800, 600);
        mManager->PushModal(dialog);
        TButton* button = AddButton(dialog, "quit");
        button->SetSendToParent(sendToParent);
        bool ran = false;
        // The command pops the dialog while the button is still handling the release. The button
        // is read again after the click, so the popped dialog must outlive it.
        button->SetCommand(new FunctionAction([&](TButton*) {
            ran = true;
            mManager->PopModal(dialog->GetName());
        }));
        Click();
        EXPECT_TRUE(ran);
        EXPECT_EQ(button->GetState(), TButton::kMouseUp);
        EXPECT_FALSE(mManager->IsMouseListener(button));
        std::vector<std::string> presses;
        // Only button presses, logged as message 3, are compared, so other messages logged while
        // the dialog goes away don't affect the result.
        for (std::string const& message : Messages()) {
            if (message.find(" message 3 ") != std::string::npos)
                presses.push_back(message);
        }
        std::vector<std::string> expected;
        if (sendToParent)
            expected.push_back("logger message 3 quit logger");
        EXPECT_EQ(presses, expected) << sendToParent;
    }
}

TEST_F(ButtonTest, ACommandThatKeepsTheButtonPostsThePress)
{
    TButton* button = AddButton(mLogger, "keep");
    int runs = 0;
    button->SetCommand(new FunctionAction([&](TButton* pressed) {
        EXPECT_EQ(pressed, button);
        ++runs;
    }));
    Click();
    // One click runs the command exactly once, and the press is still posted because the button is
    // still in place afterwards.
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(Messages(), ElementsAre("logger message 3 keep logger"));
    EXPECT_EQ(button->GetState(), TButton::kMouseHover);
}

TEST_F(ButtonTest, ADestroyedPressedButtonNoLongerHoldsTheMouse)
{
    TButton* button = AddButton(mLogger, "gone");
    Send(TEvent::kMouseDown, 110, 110);
    ASSERT_TRUE(mManager->IsMouseListener(button));
    // The button is destroyed while it is pressed and listening to the mouse, the case in which a
    // stale listener could be called.
    mManager->SafeDestroyWindow(button);
    Send(TEvent::kMouseMove, 120, 110);
    EXPECT_FALSE(mManager->IsMouseListener(button));
    Send(TEvent::kMouseUp, 120, 110);
    // With the button gone, the release falls through to the logger as a plain mouse event and no
    // press is posted.
    EXPECT_THAT(Messages(), ElementsAre("logger message 4 mouse:up -"));
}

TEST_F(ButtonTest, HoverAndClickSoundsPlayOnTheirStates)
{
    TButton* button = AddButton(mLogger, "loud");
    button->SetSound(TButton::kMouseHover, MakeSound("hover.ogg"));
    button->SetSound(TButton::kMouseDown, MakeSound("click.ogg"));
    // Each call returns the sounds started since the previous call, so this one discards whatever
    // was counted during setup.
    SoundsStarted();
    Send(TEvent::kMouseMove, 110, 110);
    EXPECT_EQ(SoundsStarted(), 1);
    Send(TEvent::kMouseDown, 110, 110);
    // The click sound is set for the pressed state but doesn't start on the press itself. It is
    // heard at the release, so a press dragged off the button stays silent.
    EXPECT_EQ(SoundsStarted(), 0);
    // The click, then the hover again as the button leaves the pressed state.
    Send(TEvent::kMouseUp, 110, 110);
    EXPECT_EQ(SoundsStarted(), 2);
    Send(TEvent::kMouseMove, 300, 300);
    EXPECT_EQ(SoundsStarted(), 0);
    // With all its flags cleared, the button is no longer shown, and entering the hover state must
    // then play nothing.
    button->SetFlags(0);
    button->SetState(TButton::kMouseHover);
    EXPECT_EQ(SoundsStarted(), 0);
}

TEST_F(ButtonTest, TheGraphicsTableFillsTheLayers)
{
    std::string a = WriteImage("a.png");
    std::string c = WriteImage("c.png");
    // The graphics are listed in layer order. An empty entry takes the picture of the layer before
    // it: in the first case layer 1 repeats image0, and in the second layer 2 repeats image1. An
    // empty first entry has nothing to repeat and keeps only the label, as does the fourth layer
    // in the first case, which lists three pictures. The pictures set the button's size, after
    // scaling or turning. Without a table of graphics, even when a plain string is given, w and h
    // stand.
    struct Case {
        std::string style;
        char const* layers;
        char const* shown;
        char const* size;
    } const cases[] = {
        {"{ graphics = { '" + a + "', '', '" + c + "' }, scale = 2 }", "image0 label|image0 label|image2 label|label",
         "image0 label", "8x4"},
        {"{ type = 1, graphics = { '', '" + a + "', '', '" + c + "' }, rotate = true }",
         "label|image1 label|image1 label|image3 label", "label", "2x4"},
        {"{ w = 30, h = 10 }", "label|label|label|label", "label", "30x10"},
        {"{ graphics = 'a.png', w = 30, h = 10 }", "label|label|label|label", "label", "30x10"},
    };
    for (Case const& c : cases) {
        TButton* button = BuildButton(c.style);
        EXPECT_EQ(Layers(button), c.layers) << c.style;
        EXPECT_EQ(Shown(button), c.shown) << c.style;
        EXPECT_EQ(std::to_string(button->GetWindowWidth()) + "x" + std::to_string(button->GetWindowHeight()), c.size)
            << c.style;
        mManager->SafeDestroyWindow(button);
    }
}

TEST_F(ButtonTest, StyleFlagsSetTheTypeAndTheButtonFlags)
{
    TButton* plain = BuildButton("{ w = 40, h = 20 }");
    // The type is a script number and may have a fraction: 2.9 still gives a radio button.
    TButton* flagged = BuildButton(
        "{ w = 40, h = 20, type = 2.9, on = true, close = true, default = true, sendToParent = true, beginGroup = true }");
    EXPECT_EQ(plain->GetType(), TButton::kPush);
    EXPECT_FALSE(plain->IsOn() || plain->IsClose() || plain->IsDefault() || plain->SendsToParent());
    EXPECT_FALSE(plain->GetFlags() & TWindow::kWindowGroupStart);
    EXPECT_EQ(flagged->GetType(), TButton::kRadio);
    EXPECT_TRUE(flagged->IsOn() && flagged->IsClose() && flagged->IsDefault() && flagged->SendsToParent());
    EXPECT_TRUE(flagged->GetFlags() & TWindow::kWindowGroupStart);
    // There are no graphics, so only the label can show and Shown can't tell the layers apart. The
    // layer is therefore checked directly: a resting button that is on uses the down layer.
    EXPECT_EQ(Shown(flagged), "label");
    EXPECT_EQ(flagged->GetCurrentLayer(), TButton::kLayerDown);
}

TEST_F(ButtonTest, AScriptCommandGoesToTheScriptWithTheButtonsName)
{
    // gPressed must exist before the style is built, because the style reads its value at that
    // point. The two queues are the tables that the messages for the script end up in.
    RunScript(ScriptState(), "gMessageQueue = {} gCommandQueue = {} function gPressed() end");
    TButton* button = BuildButton("{ name = 'done', x = 100, y = 100, w = 40, h = 20, command = gPressed }");
    // Confirms that the style was applied, since a button of another size might not be under the
    // click.
    ASSERT_EQ(button->GetWindowWidth(), 40u);
    Click();
    EXPECT_EQ(ScriptResult(ScriptState(), "table.getn(gCommandQueue)"), "1");
    // The function itself is queued, not called and not copied, so it compares equal to gPressed.
    EXPECT_EQ(ScriptResult(ScriptState(), "tostring(gCommandQueue[1] == gPressed)"), "true");
    // The press reaches the script too, as the logger leaves it unhandled.
    EXPECT_THAT(Messages(), ElementsAre("logger message 3 done logger"));
    // The command is queued ahead of the press, so the script sees them in that order.
    EXPECT_THAT(ScriptQueue(), ElementsAre("8 LuaAction:done", "3 done"));
}

}  // namespace
