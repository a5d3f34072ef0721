/*
 * Turns queued events into short lines of text that tests can compare, and sets up the window
 * fixture. takeLines drains the queue through takeEvents and passes each event to lineOf, while
 * takeEvents alone hands over the raw records.
 */
#include "fixture.h"

#include <sstream>

namespace kiv::test {
namespace {

// Indexed by the window event's id, so the order must follow the ids. The table ends at 14,
// "close"; higher ids give "other".
constexpr const char* kWindowEvents[] = {"none",    "shown", "hidden",    "exposed",   "moved",
                                         "resized", "size",  "minimized", "maximized", "restored",
                                         "enter",   "leave", "focus",     "blur",      "close"};

const char* downOrUp(uint8_t state) { return state == KIV_PRESSED ? "down " : "up "; }
const char* origin(uint32_t mouse_id) { return mouse_id == KIV_TOUCH_MOUSEID ? " (touch)" : ""; }

std::string lineOf(const KIV_Event& e) {
  std::ostringstream out;
  switch (e.type) {
    case KIV_QUIT: return "quit";
    case KIV_WINDOWEVENT:
      out << (e.window.event < std::size(kWindowEvents) ? kWindowEvents[e.window.event] : "other");
      // Two zeros are left out, so a move to 0,0 reads just "moved".
      if (e.window.data1 || e.window.data2) out << ' ' << pair(e.window.data1, e.window.data2);
      break;
    case KIV_KEYDOWN:
    case KIV_KEYUP:
      out << downOrUp(e.keyboard.state) << KIV_GetScancodeName(e.keyboard.keysym.scancode)
          << (e.keyboard.repeat ? " again" : "");
      break;
    case KIV_TEXTINPUT: return e.text_input.text;
    case KIV_MOUSEMOTION:
      out << "motion " << pair(e.mouse_motion.x, e.mouse_motion.y) << " by "
          << pair(e.mouse_motion.xrel, e.mouse_motion.yrel) << origin(e.mouse_motion.which);
      break;
    case KIV_MOUSEBUTTONDOWN:
    case KIV_MOUSEBUTTONUP:
      // The unary plus makes the button an int; as a uint8_t it would be printed as a character.
      out << "button " << downOrUp(e.mouse_button.state) << +e.mouse_button.button << origin(e.mouse_button.which);
      break;
    case KIV_MOUSEWHEEL: return "wheel " + pair(e.mouse_wheel.x, e.mouse_wheel.y);
    case KIV_FINGERDOWN:
    case KIV_FINGERUP:
    case KIV_FINGERMOTION:
      out << "finger " << (e.type == KIV_FINGERMOTION ? "motion " : downOrUp(e.type == KIV_FINGERDOWN))
          << e.touch_finger.fingerid << " at " << e.touch_finger.x << ',' << e.touch_finger.y;
      break;
    case KIV_DROPBEGIN: return "begin";
    case KIV_DROPFILE:
      out << "file " << e.drop.file;
      // The file name belongs to whoever takes the event, so lineOf must see each such event just
      // once. Callers of takeEvents have to free it themselves.
      KIV_free(e.drop.file);
      break;
    case KIV_DROPCOMPLETE: return "complete";
    default:
      if (e.type >= KIV_USEREVENT) return std::to_string(e.user.code);
      out << "type " << std::hex << e.type;
  }
  return out.str();
}

}  // namespace

std::vector<KIV_Event> takeEvents(KIV_EventType first, KIV_EventType last) {
  std::vector<KIV_Event> events;
  // Takes one event at a time; an empty queue gives 0 and a failure a negative number, and both
  // end the loop.
  for (KIV_Event event; KIV_PeepEvents(&event, 1, KIV_EVENTACTION_GET, first, last) > 0;) events.push_back(event);
  return events;
}

Lines takeLines(KIV_EventType first, KIV_EventType last) {
  Lines lines;
  for (const KIV_Event& event : takeEvents(first, last)) lines.push_back(lineOf(event));
  return lines;
}

int pushUser(int code, KIV_EventType type) {
  KIV_Event event = events::blankEvent(type);
  event.user.code = code;
  return KIV_PushEvent(&event);
}

void WithWindow::SetUp() {
  ASSERT_EQ(KIV_Init(KIV_INIT_VIDEO), 0) << KIV_GetError();
  window = makeWindow();
  ASSERT_NE(window, nullptr) << KIV_GetError();
  ASSERT_EQ(KIV_GetKeyboardFocus(), window);
  ASSERT_EQ(KIV_GetMouseFocus(), window);
  // Opening the window queues events of its own, which are dropped here. `calls` is static and
  // outlives a test, so it is emptied too.
  takeEvents();
  calls.clear();
}

}  // namespace kiv::test
