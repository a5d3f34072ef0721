/*
 * Builds display, clipboard and drop events and hands them to the queue. Drops come in runs: the
 * first item pushes KIV_DROPBEGIN, and a queued KIV_DROPCOMPLETE ends the run. The window holds
 * the flag of its own run, and drops without a window share one flag.
 */
#include "events/senders.h"

#include "base/support/string.h"
#include "events/video_calls.h"
#include "events/video_records.h"

using namespace kiv::events;

namespace {

// A run of drops that have no window is under way.
constinit bool is_dropping_outside = false;

// The event borrows `text`: it holds the pointer, not a copy.
KIV_Event dropEvent(KIV_EventType type, const KIV_Window* window, char* text) {
  KIV_Event event = blankEvent(type);
  event.drop.file = text;
  event.drop.windowid = window ? window->id : 0;
  return event;
}

}  // namespace

bool KIV_PostDisplayEvent(KIV_VideoDisplay* display, uint8_t event, int data1) {
  if (!display) return false;
  if (event == KIV_DISPLAYEVENT_ORIENTATION) {
    if (data1 == 0 || data1 == display->orientation) return false;
    // Stored before the post, so the record changes even if the event is disabled or filtered out.
    display->orientation = data1;
  }
  return post(KIV_DisplayEvent{KIV_DISPLAYEVENT, 0, static_cast<uint32_t>(KIV_IndexOfDisplay(display)), event, data1});
}

bool KIV_PostClipboardChanged() { return KIV_PostTypeOnlyEvent(KIV_CLIPBOARDUPDATE); }

bool KIV_PostDropItem(KIV_Window* window, KIV_EventType type, const char* text) {
  kiv::String copy;
  if (!isEnabled(type) || !copy.assign(text)) return false;

  bool& is_dropping = window ? window->is_dropping : is_dropping_outside;
  if (!is_dropping) {
    KIV_Event begin = dropEvent(KIV_DROPBEGIN, window, nullptr);
    // Without a queued begin the item is not sent either, and the next item tries to begin the run
    // again.
    if (KIV_PushEvent(&begin) <= 0) return false;
    is_dropping = true;
  }

  KIV_Event item = dropEvent(type, window, copy.get());
  const int result = KIV_PushEvent(&item);
  // The text is still ours only after a failure; a filter that drops the event or replaces the text may have taken it.
  if (result >= 0 || item.drop.file != copy.get()) static_cast<void>(copy.release());
  if (result > 0 && type == KIV_DROPCOMPLETE) is_dropping = false;
  return result > 0;
}

bool KIV_PostDropFile(KIV_Window* window, const char* file) { return KIV_PostDropItem(window, KIV_DROPFILE, file); }

bool KIV_PostDropComplete(KIV_Window* window) { return KIV_PostDropItem(window, KIV_DROPCOMPLETE, nullptr); }
