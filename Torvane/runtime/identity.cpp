// Window identity: names of address and serial, adoption, liveness and deferred destruction.
#include "Torvane/runtime/identity.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "Torvane/runtime/ctvwindow.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

namespace {

// Serials are never reused, so a name never comes back for another window.
uint64_t NextSerial = 0;
// The latest serial named at each address, for the bare-pointer liveness test.
std::unordered_map<uintptr_t, uint64_t> SerialAt;

// Address in hex, serial in decimal: address 0x1a2b0 with serial 7 gives "1a2b0-7". IsChildOf
// rebuilds this very text to look a window up, so both uses must share one format.
str IdentityName(uintptr_t address, uint64_t serial)
{
    return str::getFormatted("%" PRIxPTR "-%" PRIu64, address, serial);
}

// The serial in w's name when the name is w's own identity.
uint64_t SerialInName(TWindow* w)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%" PRIxPTR "-", reinterpret_cast<uintptr_t>(w));
    char const* name = w->GetName().c_str();
    const size_t length = std::strlen(prefix);
    // A name built from another address doesn't count. 0 can stand for "no identity" because the
    // first serial given out is 1.
    if (!name || std::strncmp(name, prefix, length) != 0)
        return 0;
    uint64_t serial = 0;
    return std::sscanf(name + length, "%" SCNu64, &serial) == 1 ? serial : 0;
}

void StartAnimation(TWindow* w)
{
    if (CTVWindow* engine = w->GetCast<CTVWindow>())
        engine->StartWindowAnimation(16, true, false, true);
    else
        w->StartWindowAnimation(16, true, false, true);
}

}  // namespace

// Reads the window's name, so w must be null or alive here. A window not yet named gets serial 0,
// which IsChildOf never matches.
CTVWindowRef::CTVWindowRef(TWindow* w) : window(w), serial(w ? GetWindowSerial(w) : 0) {}

TWindow* GetRootWindow()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetScreen() : nullptr;
}

uint64_t NameAfterAddress(TWindow* w)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(w);
    uint64_t serial = SerialInName(w);
    // A name is kept only if the map also has its serial as the latest at this address; otherwise
    // the window gets a fresh one.
    if (serial == 0 || SerialAt[address] != serial) {
        serial = ++NextSerial;
        w->SetName(IdentityName(address, serial));
    }
    SerialAt[address] = serial;
    return serial;
}

uint64_t GetWindowSerial(TWindow* w) { return w ? SerialInName(w) : 0; }

void AdoptChild(TWindow* w, bool animate, TWindow* parent)
{
    if (!w)
        return;
    // Named before it enters the tree, because liveness tests find windows by name alone.
    NameAfterAddress(w);
    TWindow* root = GetRootWindow();
    if (!parent) {
        if (TWindow* current = w->GetParent())
            current->OrphanChild(w);
        CTVWindow* engine = w->GetCast<CTVWindow>();
        // A modal window reaches the root inside its trap: only the trap is adopted here, and
        // ArrangeModalWindows below puts the window into it and starts its animation.
        if (root && engine && engine->GetModal() && engine->GetTrap())
            root->AdoptChild(engine->GetTrap(), false);
        else if (root)
            root->AdoptChild(w, animate);
    } else if (parent != w->GetParent()) {
        parent->AdoptChild(w, animate);
    }
    if (w->GetParent())
        StartAnimation(w);
    // This can re-enter AdoptChild to create the frame brackets. It ends because each bracket is
    // recorded and in the tree before the nested call looks for it.
    ArrangeModalWindows();
}

bool IsChildOf(TWindow* under, CTVWindowRef const& w)
{
    if (!under || !w.window || w.serial == 0)
        return false;
    // Only the stored address and serial are used, and w.window is compared but never read, so it
    // may dangle.
    return under->GetChildWindow(IdentityName(reinterpret_cast<uintptr_t>(w.window), w.serial)) == w.window;
}

bool IsChild(CTVWindowRef const& w) { return IsChildOf(GetRootWindow(), w); }

CTVWindowRef LatestAt(TWindow* w)
{
    CTVWindowRef ref;
    auto serial = w ? SerialAt.find(reinterpret_cast<uintptr_t>(w)) : SerialAt.end();
    if (serial != SerialAt.end()) {
        ref.window = w;
        ref.serial = serial->second;
    }
    return ref;
}

bool IsChild(TWindow* w) { return IsChild(LatestAt(w)); }

void DestroyGameWindow(CTVWindowRef& w)
{
    if (IsChild(w)) {
        // Once orphaned, the window no longer passes IsChild, so a second call can't queue it for
        // destruction twice.
        if (TWindow* parent = w.window->GetParent())
            parent->OrphanChild(w.window);
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->SafeDestroyWindow(w.window);
    }
    // Cleared even when the window was already gone.
    w = CTVWindowRef();
}

void DestroyGameWindow(TWindow** pw)
{
    if (!pw)
        return;
    DestroyThisPtr(*pw);
    *pw = nullptr;
}

void DestroyThisPtr(TWindow* w)
{
    // The address stands for the window last named there; holders of an older pointer should use
    // the CTVWindowRef form to tell the two apart.
    if (!IsChild(w))
        return;
    if (TWindow* parent = w->GetParent())
        parent->OrphanChild(w);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->SafeDestroyWindow(w);
}
