// Window events: what each does to the window record, and which queued ones it makes pointless.
#include <algorithm>
#include <iterator>

#include "KIV_hints.h"
#include "events/queue_control.h"
#include "events/senders.h"
#include "events/video_calls.h"
#include "events/video_records.h"

namespace kiv::events {
namespace {

// An event that reports a change of state. One that sets a flag is news when that flag is clear; any other is news
// when one of the flags that it clears is set.
struct StateChange {
  uint8_t event;
  bool sets;
  KIV_WindowFlags flags;
  KIV_WindowFlags opposite;  // Flags that go the other way.
  void (*hook)(KIV_Window*);
};

constexpr StateChange kStateChanges[] = {
    {KIV_WINDOWEVENT_SHOWN, true, KIV_WINDOW_SHOWN, KIV_WINDOW_HIDDEN | KIV_WINDOW_MINIMIZED, KIV_OnWindowShown},
    {KIV_WINDOWEVENT_HIDDEN, false, KIV_WINDOW_SHOWN, KIV_WINDOW_HIDDEN, KIV_OnWindowHidden},
    {KIV_WINDOWEVENT_MINIMIZED, true, KIV_WINDOW_MINIMIZED, KIV_WINDOW_MAXIMIZED, KIV_OnWindowMinimized},
    {KIV_WINDOWEVENT_MAXIMIZED, true, KIV_WINDOW_MAXIMIZED, KIV_WINDOW_MINIMIZED, nullptr},
    {KIV_WINDOWEVENT_RESTORED, false, KIV_WINDOW_MINIMIZED | KIV_WINDOW_MAXIMIZED, 0, KIV_OnWindowRestored},
    {KIV_WINDOWEVENT_ENTER, true, KIV_WINDOW_MOUSE_FOCUS, 0, KIV_OnWindowEnter},
    {KIV_WINDOWEVENT_LEAVE, false, KIV_WINDOW_MOUSE_FOCUS, 0, KIV_OnWindowLeave},
    {KIV_WINDOWEVENT_FOCUS_GAINED, true, KIV_WINDOW_INPUT_FOCUS, 0, KIV_OnWindowFocusGained},
    {KIV_WINDOWEVENT_FOCUS_LOST, false, KIV_WINDOW_INPUT_FOCUS, 0, KIV_OnWindowFocusLost},
};

bool changeState(KIV_Window& window, const StateChange& change) {
  const KIV_WindowFlags before =
      change.sets ? window.flags.fetch_or(change.flags) : window.flags.fetch_and(~change.flags);
  if (((before & change.flags) != 0) == change.sets) return false;
  window.setFlags(change.opposite, !change.sets);
  if (change.hook) change.hook(&window);
  return true;
}

bool move(KIV_Window& window, int x, int y) {
  if (video::isUndefinedPosition(x) || video::isUndefinedPosition(y)) return false;
  if (!window.has(KIV_WINDOW_FULLSCREEN)) {
    window.windowed.x = x;
    window.windowed.y = y;
  }
  if (window.x == x && window.y == y) return false;
  window.x = x;
  window.y = y;
  KIV_OnWindowMoved(&window);
  return true;
}

bool resize(KIV_Window& window, int w, int h) {
  if (!window.has(KIV_WINDOW_FULLSCREEN)) {
    window.windowed.w = w;
    window.windowed.h = h;
  }
  if (window.w == w && window.h == h) return false;
  window.setSize(w, h);
  KIV_OnWindowResized(&window);
  return true;
}

// False when the event is no news.
bool apply(KIV_Window& window, uint8_t event, int data1, int data2) {
  if (event == KIV_WINDOWEVENT_MOVED) return move(window, data1, data2);
  if (event == KIV_WINDOWEVENT_RESIZED) return resize(window, data1, data2);
  const auto* change = std::ranges::find(kStateChanges, event, &StateChange::event);
  return change == std::end(kStateChanges) || changeState(window, *change);
}

// Removes the queued events of this kind and window. Tells whether there were any.
bool dropPending(uint32_t windowid, uint8_t event) {
  struct Search {
    uint32_t windowid;
    uint8_t event;
    bool found = false;
  } search{windowid, event};
  retainEvents(
      [](void* context, KIV_Event* queued) -> int {
        auto& wanted = *static_cast<Search*>(context);
        const bool matches = queued->type == KIV_WINDOWEVENT && queued->window.windowid == wanted.windowid &&
                             queued->window.event == wanted.event;
        wanted.found |= matches;
        return !matches;
      },
      &search);
  return search.found;
}

void KIV_DropPendingExposeEvents(uint32_t windowid) { dropPending(windowid, KIV_WINDOWEVENT_EXPOSED); }

void KIV_DropPendingMoveEvents(uint32_t windowid) { dropPending(windowid, KIV_WINDOWEVENT_MOVED); }

// Tells whether one of them was a RESIZED.
bool KIV_DropPendingSizeEvents(uint32_t windowid) {
  dropPending(windowid, KIV_WINDOWEVENT_SIZE_CHANGED);
  return dropPending(windowid, KIV_WINDOWEVENT_RESIZED);
}

bool enqueue(uint32_t windowid, uint8_t event, int data1, int data2) {
  const auto push = [&](uint8_t id) { return post(KIV_WindowEvent{KIV_WINDOWEVENT, 0, windowid, id, data1, data2}); };
  if (event == KIV_WINDOWEVENT_EXPOSED) KIV_DropPendingExposeEvents(windowid);
  if (event == KIV_WINDOWEVENT_MOVED) KIV_DropPendingMoveEvents(windowid);
  // The application still learns that it was resized from outside, but with the newest size.
  if (event == KIV_WINDOWEVENT_SIZE_CHANGED && KIV_DropPendingSizeEvents(windowid)) {
    if (!push(KIV_WINDOWEVENT_RESIZED)) return false;
  }
  return push(event);
}

bool isOnlyWindow(const KIV_Window& window) {
  const ScopedLock lock(video::lifetime_lock);
  return !window.prev && !window.next;
}

}  // namespace
}  // namespace kiv::events

bool KIV_PostWindowEvent(KIV_Window* window, uint8_t event, int data1, int data2) {
  using namespace kiv::events;
  if (!window) return false;
  // Read first: the watchers of what the hooks post, and of this event, may destroy the window.
  const uint32_t id = window->id;
  const bool closes_last = event == KIV_WINDOWEVENT_CLOSE && isOnlyWindow(*window);
  if (!apply(*window, event, data1, data2)) return false;
  const bool queued = isEnabled(KIV_WINDOWEVENT) && enqueue(id, event, data1, data2);
  if (closes_last && KIV_GetHintBoolean("KIV_QUIT_ON_LAST_WINDOW_CLOSE", KIV_TRUE)) KIV_PostQuit();
  return queued;
}
