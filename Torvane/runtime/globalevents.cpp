// Global events: countdowns in timer ticks, each record counted once a tick.
#include "Torvane/runtime/globalevents.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct GlobalEvent {
    void (*callback)();
    int32_t countdown;
    int32_t interval;
    bool repeat;
    // The tick the record last counted down in; records start counting on the tick after
    // the one they were registered in, so a callback that registers itself cannot spin.
    uint64_t countedTick;
};

std::vector<GlobalEvent> GlobalEvents;
bool EventsChanged = false;
uint64_t Tick = 0;

// Counts down every record not yet counted in this tick; callbacks may change the list, and
// the walk then starts over, passing the records already counted.
void DecrementPass()
{
    EventsChanged = false;
    for (size_t i = 0; i < GlobalEvents.size();) {
        GlobalEvent& record = GlobalEvents[i];
        if (record.countedTick >= Tick) {
            ++i;
            continue;
        }
        record.countedTick = Tick;
        if (--record.countdown == 0)
            record.callback();
        if (EventsChanged) {
            EventsChanged = false;
            i = 0;
        } else {
            ++i;
        }
    }
}

// Reloads due repeating records and removes due one-shot records themselves.
void SettlePass()
{
    for (size_t i = 0; i < GlobalEvents.size();) {
        GlobalEvent& record = GlobalEvents[i];
        if (record.countdown > 0) {
            ++i;
        } else if (record.repeat) {
            record.countdown = record.interval;
            ++i;
        } else {
            GlobalEvents.erase(GlobalEvents.begin() + long(i));
            EventsChanged = true;
        }
    }
}

}  // namespace

void RegisterGlobalEvent(void (*cb)(), int interval, bool repeat)
{
    if (!cb)
        return;
    if (GlobalEvents.size() == GlobalEvents.capacity())
        GlobalEvents.reserve(GlobalEvents.capacity() + 8);
    GlobalEvents.push_back(GlobalEvent{cb, interval, interval, repeat, Tick});
    EventsChanged = true;
}

void UnregisterGlobalEvent(void (*cb)())
{
    for (auto it = GlobalEvents.begin(); it != GlobalEvents.end(); ++it) {
        if (it->callback == cb) {
            GlobalEvents.erase(it);
            EventsChanged = true;
            return;
        }
    }
}

void EmptyGlobalEvents()
{
    GlobalEvents.clear();
    EventsChanged = true;
}

void OnGlobalTimer()
{
    ++Tick;
    DecrementPass();
    SettlePass();
}

void ReleaseGlobalEvents()
{
    GlobalEvents.clear();
    GlobalEvents.shrink_to_fit();
}
