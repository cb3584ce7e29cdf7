// The platform with recorded sound and an 800 x 600 display, for the framework widgets' tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "gui/windowscript.h"
#include "linux/recordingsoundbackend.h"
#include "lua/lua.h"
#include "platform/platform.h"
#include "script/lpcd.h"
#include "script/luawrapper.h"
#include "support/faketime.h"
#include "support/imagefiles.h"
#include "support/oggwriter.h"
#include "support/scripttext.h"
#include "support/soundplatform.h"
#include "support/windowprobe.h"
#include "windows/message.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"
#include "windows/windowstyle.h"

// Sets up the platform, the window manager and a logging modal for each widget test, with helpers
// to drive them and see what happened. Send feeds events in, Messages and SoundsStarted drain what
// was recorded, and Capture draws a frame and samples it. The script helpers pass values through
// globals in the window script's Lua state. Draining is destructive, so a test that wants the raw
// log or sound commands must look before calling those helpers.
class WidgetTest : public testing::Test {
protected:
    WidgetTest() : mTime(1000)
    {
        mSound.platform->SetDisplay(800, 600, false);
        mManager = TWindowManager::GetInstance();
        mScreen = mManager->GetScreen();
        mLogger = new ProbeModal(&mLog, "logger");
        // Matches the display size set above; Capture's texture uses the same numbers, so the
        // three change together.
        mLogger->SetWindowSize(800, 600);
        mManager->PushModal(mLogger);
    }

    lua_State* ScriptState() const { return mManager->GetScript()->GetState(); }

    // The messages the script has queued, as "type text".
    std::vector<std::string> ScriptQueue()
    {
        std::vector<std::string> queued;
        lua_State* L = ScriptState();
        int count = std::stoi(ScriptResult(L, "table.getn(gMessageQueue)"));
        // Lua arrays start at 1, so the last index is count itself.
        for (int i = 1; i <= count; ++i) {
            lua_pushstring(L, "gMessageQueue");
            lua_gettable(L, LUA_GLOBALSINDEX);
            lua_pushnumber(L, i);
            lua_gettable(L, -2);
            TMessage* message = LPCD::Get(L, -1);
            // An entry that yields no message is shown as "-", which keeps the positions in the
            // result true to the queue.
            queued.push_back(message ? std::to_string(message->mType) + " " + message->mText.c_str() : "-");
            // Each gettable replaces its key with the value, so the queue table and the entry
            // remain; popping both keeps the stack level from round to round.
            lua_pop(L, 2);
        }
        return queued;
    }

    // A style over the table the expression makes; it lives as long as the test.
    TWindowStyle& Style(std::string const& expression)
    {
        lua_State* L = ScriptState();
        RunScript(L, "gStyleValue = " + expression);
        lua_pushstring(L, "gStyleValue");
        // Leaves the table on top of the stack, where the TLuaTable made next expects it.
        lua_gettable(L, LUA_GLOBALSINDEX);
        mTables.emplace_back(new TLuaTable(L));
        mStyles.emplace_back(new TWindowStyle(mTables.back().get()));
        // The style lives on the heap, so this reference stays valid when later calls make the
        // vector grow.
        return *mStyles.back();
    }

    // The code comes last here, whereas EventOf takes it second.
    void Send(int32_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0)
    {
        TEvent event = MakeEvent(type, x, y, code);
        mManager->HandleEvent(&event);
    }

    // The messages delivered since the last call, as "window message type text target".
    std::vector<std::string> Messages()
    {
        // Delivers what is still queued first, so that those messages reach the log before it is
        // read.
        mManager->DispatchMessages();
        std::vector<std::string> messages;
        for (std::string const& entry : mLog) {
            if (entry.find(" message ") != std::string::npos)
                messages.push_back(entry);
        }
        // Empties the whole log, including the entries that were filtered out above.
        mLog.clear();
        return messages;
    }

    // The number of sounds started since the last call.
    int SoundsStarted()
    {
        std::vector<std::string> const& commands = mSound.backEnd->Commands();
        int started = int(std::count_if(commands.begin(), commands.end(), [](std::string const& c) {
            return c.find(" buffer ") != std::string::npos;
        }));
        // Drops all recorded commands, not just the counted ones, so the next call starts from
        // zero.
        mSound.backEnd->ClearCommands();
        return started;
    }

    // A texture whose pixels come from the function, with (0, 0) the top-left corner.
    static std::shared_ptr<TTexture> MakeTexture(int width, int height, TColor32 (*colour)(int x, int y))
    {
        std::shared_ptr<TTexture> texture = TTexture::Create(unsigned(width), unsigned(height), true);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        // When the lock fails the texture is returned with its pixels not filled in.
        if (!texture->Lock(&pixels, &pitch))
            return texture;
        // The pitch counts pixels, not bytes: with pitch 8, pixel (3, 2) is element 2 * 8 + 3 =
        // 19.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels[unsigned(y) * pitch + unsigned(x)] = colour(x, y);
        }
        texture->Unlock();
        return texture;
    }

    // A 4 x 2 grey PNG file; returns its resource name.
    std::string WriteImage(char const* file)
    {
        TPngSpec spec;
        spec.width = 4;
        spec.height = 2;
        // Three bytes a pixel because the spec defaults to 8-bit RGB; equal channels of 200 make
        // the grey.
        spec.rows.assign(4 * 2 * 3, 200);
        TBytes png = WritePng(spec);
        std::string path = mSound.folder.Path() + "/" + file;
        // A failed write marks the test as failed but does not stop it, and the name is still
        // returned.
        EXPECT_TRUE(WriteBytes(path, std::vector<unsigned char>(png.begin(), png.end())));
        return "::" + path;
    }

    // The next frame's pixels at the given points, as "red,green,blue" each.
    std::vector<std::string> Capture(std::vector<TPoint> const& points)
    {
        std::shared_ptr<TTexture> capture = TTexture::Create(800, 600, false);
        TRenderer::GetInstance()->SetCaptureTexture(capture);
        // Each capture moves the clock on a second, from 1000 to 2000 on the first call if the
        // test has not changed it, so anything timed sees that second pass.
        mTime.Set(mTime.Now() + 1000);
        mManager->InvalidateScreen();
        // The idle event brings on the drawing, so the capture texture, the time and the
        // invalidation must all be set before it.
        Send(TEvent::kIdle);
        std::vector<std::string> colours;
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        if (!capture->Lock(&pixels, &pitch))
            return colours;
        // Points must lie inside the 800 x 600 frame, as the index is not checked.
        for (TPoint const& p : points) {
            TColor32 c = pixels[unsigned(p.y) * pitch + unsigned(p.x)];
            colours.push_back(std::to_string(c.Red()) + "," + std::to_string(c.Green()) + ","
                              + std::to_string(c.Blue()));
        }
        capture->Unlock();
        return colours;
    }

    // Declared first, so the platform exists before the other members and outlives them.
    SoundPlatform mSound;
    std::vector<std::unique_ptr<TLuaTable>> mTables;
    // Declared after mTables, so each style is destroyed before the table it was built on.
    std::vector<std::unique_ptr<TWindowStyle>> mStyles;
    FakeTime mTime;
    ProbeLog mLog;
    TWindowManager* mManager = nullptr;
    TScreen* mScreen = nullptr;
    ProbeModal* mLogger = nullptr;
};
