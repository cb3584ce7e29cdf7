// The window script's commands on widgets: labels, pictures, layers and button states.
#include "gui/windowscript.h"

#include "graphics/texture.h"
#include "script/lpcd.h"
#include "script/luawrapper.h"
#include "windows/button.h"
#include "windows/image.h"
#include "windows/layeredwindow.h"
#include "windows/text.h"
#include "windows/windowmanager.h"

// Lets scripts read and change labels, pictures, layers and toggle buttons by window name. Each
// command looks the window up and then uses GetCast to check its type, so a wrong name or type
// leaves the widgets alone. Labels, commands and pictures are searched under the top modal window,
// toggle states also under its ancestors, and SelectLayer takes the current window of the creation
// stack.
str TWindowScript::GetLabel(str name)
{
    if (!TWindowManager::GetInstance() || !TWindowManager::GetInstance()->GetTopModalWindow())
        return str();
    TWindow* window = FindInTopModal(name);
    // The script gets a readable marker instead of an error: for "score" it is
    // "score_is_not_found".
    if (!window)
        return name + str("_is_not_found");
    if (TText* text = window->GetCast<TText>())
        return text->GetText();
    if (TButton* button = window->GetCast<TButton>())
        return button->GetLabel();
    return name + str("_is_not_a_TText_window_or_TButton");
}

void TWindowScript::SetLabel(str name, str text)
{
    TWindow* window = FindInTopModal(name);
    if (!window)
        return;
    if (TText* textWindow = window->GetCast<TText>())
        textWindow->SetText(text);
    else if (TButton* button = window->GetCast<TButton>())
        button->SetLabel(text);
}

// lua_settop cuts or pads the arguments to two, which puts the function on top for TLuaFunction.
// The button's action takes over the function; when no button is found it is deleted here.
int TWindowScript::SetCommand(lua_State* L)
{
    lua_settop(L, 2);
    str name = LPCD::Get(LPCD::TypeWrapper<str>(), L, 1);
    TLuaFunction* function = new TLuaFunction(L);
    TWindow* window = FindInTopModal(name);
    if (TButton* button = window ? window->GetCast<TButton>() : nullptr)
        button->SetCommand(new TButton::LuaAction(function));
    else
        delete function;
    return 0;
}

void TWindowScript::SetBitmap(str name, str image, float scale)
{
    TWindow* window = FindInTopModal(name);
    if (TImage* picture = window ? window->GetCast<TImage>() : nullptr)
        picture->SetTexture(TTexture::Get(image, 0), scale);
}

// False covers a missing window, a window that is no image and an image without a texture.
bool TWindowScript::ImageLoaded(str name)
{
    TWindow* window = FindInTopModal(name);
    TImage* picture = window ? window->GetCast<TImage>() : nullptr;
    return picture && picture->GetTexture();
}

// Unknown layers are ignored: with three layers, 0 to 2 and kAllLayers are accepted and 3 is not.
void TWindowScript::SelectLayer(int layer)
{
    TWindow* current = CurrentWindow();
    TLayeredWindow* layered = current ? current->GetCast<TLayeredWindow>() : nullptr;
    if (!layered)
        return;
    // A layer the window does not have would index past its layers.
    bool known = layer == TLayeredWindow::kAllLayers || (layer >= 0 && unsigned(layer) < layered->GetLayerCount());
    if (known)
        layered->SetCurrentLayer(layer);
}

bool TWindowScript::GetButtonToggleState(str name)
{
    TWindow* window = FindFromTopModal(name);
    TButton* button = window ? window->GetCast<TButton>() : nullptr;
    return button && button->IsOn();
}

void TWindowScript::SetButtonToggleState(str name, bool on)
{
    TWindow* window = FindFromTopModal(name);
    if (TButton* button = window ? window->GetCast<TButton>() : nullptr)
        button->SetOn(on);
}
