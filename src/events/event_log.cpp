/*
 * Writes an event to the log as one line, if the level taken from a hint admits its type.
 * setLogLevel() stores the level; logEvent() asks isLogged(), finds the type's row through
 * infoOf(), and has the row's function fill a Detail that is printed after the row's name. The
 * describe() overloads hold the wording for each event structure, and member<> connects them to
 * the table. The level is the only state kept between calls. A new type needs a row in kTypes, or
 * it is logged as unknown.
 */
#include "events/event_log.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>

#include "KIV_log.h"

namespace kiv::events {
namespace {

// The lowest level at which a type is logged.
enum class Level { kOff, kOrdinary, kFrequent, kEverything, kNever };

// Atomic so that the level can be changed while other threads log, without a lock.
constinit std::atomic<Level> current_level = Level::kOff;

// The text after an event's name; what does not fit is cut.
class Detail {
 public:
  // The attribute counts the hidden object pointer as argument 1, so the format is 2 and its
  // values start at 3. It lets the compiler check every describe() below against its fields.
  [[gnu::format(printf, 2, 3)]] void print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Writes from the start of the buffer, so a second print() replaces the first. At most 127
    // characters are kept, and the terminator is always written.
    std::vsnprintf(text_, sizeof text_, format, arguments);
    va_end(arguments);
  }
  const char* text() const { return text_; }

 private:
  // Starts empty, so an event whose function prints nothing is logged by name alone.
  char text_[128] = "";
};

// Indexed by the event id, so the order must match the values of the constants; a name put in the
// middle shifts all those after it. The same holds for the window names below.
constexpr const char* kDisplayEventNames[] = {
    "KIV_DISPLAYEVENT_NONE (THIS IS PROBABLY A BUG!)",
    "KIV_DISPLAYEVENT_ORIENTATION",
    "KIV_DISPLAYEVENT_CONNECTED",
    "KIV_DISPLAYEVENT_DISCONNECTED",
    "KIV_DISPLAYEVENT_MOVED",
};

constexpr const char* kWindowEventNames[] = {
    "KIV_WINDOWEVENT_NONE (THIS IS PROBABLY A BUG!)",
    "KIV_WINDOWEVENT_SHOWN",
    "KIV_WINDOWEVENT_HIDDEN",
    "KIV_WINDOWEVENT_EXPOSED",
    "KIV_WINDOWEVENT_MOVED",
    "KIV_WINDOWEVENT_RESIZED",
    "KIV_WINDOWEVENT_SIZE_CHANGED",
    "KIV_WINDOWEVENT_MINIMIZED",
    "KIV_WINDOWEVENT_MAXIMIZED",
    "KIV_WINDOWEVENT_RESTORED",
    "KIV_WINDOWEVENT_ENTER",
    "KIV_WINDOWEVENT_LEAVE",
    "KIV_WINDOWEVENT_FOCUS_GAINED",
    "KIV_WINDOWEVENT_FOCUS_LOST",
    "KIV_WINDOWEVENT_CLOSE",
    "KIV_WINDOWEVENT_TAKE_FOCUS",
    "KIV_WINDOWEVENT_HIT_TEST",
    "KIV_WINDOWEVENT_ICCPROF_CHANGED",
    "KIV_WINDOWEVENT_DISPLAY_CHANGED",
};

// An id beyond the list gets the log's fixed cry for it, which people search logs for.
const char* nameIn(std::span<const char* const> names, uint8_t id) {
  return id < names.size() ? names[id] : "UNKNOWN (bug? fixme?)";
}

// Any value other than KIV_PRESSED reads as released.
const char* stateWord(uint8_t state) { return state == KIV_PRESSED ? "pressed" : "released"; }
const char* truthWord(uint8_t value) { return value ? "true" : "false"; }

// Used for types of which only the time is logged. For KIV_SYSWMEVENT this means that the message
// pointer is never followed.
void describe(Detail& out, const KIV_CommonEvent& e) { out.print(" (timestamp=%u)", e.timestamp); }

void describe(Detail& out, const KIV_DisplayEvent& e) {
  out.print(" (timestamp=%u display=%u event=%s data1=%d)", e.timestamp, e.display, nameIn(kDisplayEventNames, e.event),
            e.data1);
}

void describe(Detail& out, const KIV_WindowEvent& e) {
  out.print(" (timestamp=%u windowid=%u event=%s data1=%d data2=%d)", e.timestamp, e.windowid,
            nameIn(kWindowEventNames, e.event), e.data1, e.data2);
}

void describe(Detail& out, const KIV_KeyboardEvent& e) {
  // The keycode is cast because %u needs an unsigned argument.
  out.print(" (timestamp=%u windowid=%u state=%s repeat=%s scancode=%u keycode=%u mod=%u)", e.timestamp, e.windowid,
            stateWord(e.state), truthWord(e.repeat), e.keysym.scancode, static_cast<uint32_t>(e.keysym.keycode),
            e.keysym.mod);
}

// The precision bounds the two texts, which an application may have pushed without a terminator.
void describe(Detail& out, const KIV_TextEditingEvent& e) {
  out.print(" (timestamp=%u windowid=%u text='%.*s' start=%d length=%d)", e.timestamp, e.windowid, KIV_EVENT_TEXT_SIZE,
            e.text, e.start, e.length);
}

void describe(Detail& out, const KIV_TextInputEvent& e) {
  out.print(" (timestamp=%u windowid=%u text='%.*s')", e.timestamp, e.windowid, KIV_EVENT_TEXT_SIZE, e.text);
}

void describe(Detail& out, const KIV_MouseMotionEvent& e) {
  out.print(" (timestamp=%u windowid=%u which=%u state=%u x=%d y=%d xrel=%d yrel=%d)", e.timestamp, e.windowid, e.which,
            e.state, e.x, e.y, e.xrel, e.yrel);
}

void describe(Detail& out, const KIV_MouseButtonEvent& e) {
  out.print(" (timestamp=%u windowid=%u which=%u button=%u state=%s clicks=%u x=%d y=%d)", e.timestamp, e.windowid,
            e.which, e.button, stateWord(e.state), e.clicks, e.x, e.y);
}

void describe(Detail& out, const KIV_MouseWheelEvent& e) {
  out.print(" (timestamp=%u windowid=%u which=%u x=%d y=%d preciseX=%f preciseY=%f direction=%s)", e.timestamp,
            e.windowid, e.which, e.x, e.y, e.preciseX, e.preciseY,
            e.direction == KIV_MOUSEWHEEL_NORMAL ? "normal" : "flipped");
}

// Controller axis events come here too, as their rows in kTypes name the same member; the
// controller's button and device events share the joystick overloads in the same way.
void describe(Detail& out, const KIV_JoyAxisEvent& e) {
  out.print(" (timestamp=%u which=%d axis=%u value=%d)", e.timestamp, e.which, e.axis, e.value);
}

void describe(Detail& out, const KIV_JoyBallEvent& e) {
  out.print(" (timestamp=%u which=%d ball=%u xrel=%d yrel=%d)", e.timestamp, e.which, e.ball, e.xrel, e.yrel);
}

void describe(Detail& out, const KIV_JoyHatEvent& e) {
  out.print(" (timestamp=%u which=%d hat=%u value=%u)", e.timestamp, e.which, e.hat, e.value);
}

void describe(Detail& out, const KIV_JoyButtonEvent& e) {
  out.print(" (timestamp=%u which=%d button=%u state=%s)", e.timestamp, e.which, e.button, stateWord(e.state));
}

void describe(Detail& out, const KIV_JoyDeviceEvent& e) { out.print(" (timestamp=%u which=%d)", e.timestamp, e.which); }

void describe(Detail& out, const KIV_ControllerTouchpadEvent& e) {
  out.print(" (timestamp=%u which=%d touchpad=%d finger=%d x=%f y=%f pressure=%f)", e.timestamp, e.which, e.touchpad,
            e.finger, e.x, e.y, e.pressure);
}

void describe(Detail& out, const KIV_ControllerSensorEvent& e) {
  out.print(" (timestamp=%u which=%d sensor=%d data[0]=%f data[1]=%f data[2]=%f)", e.timestamp, e.which, e.sensor,
            e.data[0], e.data[1], e.data[2]);
}

void describe(Detail& out, const KIV_TouchFingerEvent& e) {
  // PRId64 supplies the right length for a 64-bit id on each platform, where a plain %ld or %lld
  // would fit only some.
  out.print(" (timestamp=%u touchid=%" PRId64 " fingerid=%" PRId64 " x=%f y=%f dx=%f dy=%f pressure=%f)", e.timestamp,
            e.touchid, e.fingerid, e.x, e.y, e.dx, e.dy, e.pressure);
}

void describe(Detail& out, const KIV_DollarGestureEvent& e) {
  out.print(" (timestamp=%u touchid=%" PRId64 " gestureid=%" PRId64 " numfingers=%u error=%f x=%f y=%f)", e.timestamp,
            e.touchid, e.gestureid, e.numfingers, e.error, e.x, e.y);
}

void describe(Detail& out, const KIV_MultiGestureEvent& e) {
  out.print(" (timestamp=%u touchid=%" PRId64 " dtheta=%f ddist=%f x=%f y=%f numfingers=%u)", e.timestamp, e.touchid,
            e.dtheta, e.ddist, e.x, e.y, e.numfingers);
}

void describe(Detail& out, const KIV_DropEvent& e) {
  // A null file is replaced because %s must not be given a null pointer. The name comes first, so
  // a long one can push the timestamp and window id past the end of the buffer.
  out.print(" (file='%s' timestamp=%u windowid=%u)", e.file ? e.file : "(null)", e.timestamp, e.windowid);
}

void describe(Detail& out, const KIV_AudioDeviceEvent& e) {
  out.print(" (timestamp=%u which=%u iscapture=%s)", e.timestamp, e.which, truthWord(e.iscapture));
}

void describe(Detail& out, const KIV_SensorEvent& e) {
  // Prints all six values whatever the sensor, so those it does not use appear too.
  out.print(" (timestamp=%u which=%d data[0]=%f data[1]=%f data[2]=%f data[3]=%f data[4]=%f data[5]=%f)", e.timestamp,
            e.which, e.data[0], e.data[1], e.data[2], e.data[3], e.data[4], e.data[5]);
}

void describe(Detail& out, const KIV_UserEvent& e) {
  Detail offset;
  // The offset follows the name directly: type KIV_USEREVENT + 5 is logged as "KIV_USEREVENT+5
  // (timestamp=...". For KIV_USEREVENT itself it stays empty.
  if (e.type > KIV_USEREVENT) offset.print("+%u", e.type - KIV_USEREVENT);
  out.print("%s (timestamp=%u windowid=%u code=%d data1=%p data2=%p)", offset.text(), e.timestamp, e.windowid, e.code,
            e.data1, e.data2);
}

// Makes a function with the table's signature out of a member pointer; the member's type then
// selects the describe() overload. The row must name the member that is valid for its type, as
// nothing checks the pairing.
template <auto Member>
void member(Detail& out, const KIV_Event& event) {
  describe(out, event.*Member);
}

void nameAlone(Detail&, const KIV_Event&) {}
// These cries are the log's fixed wording, which people search logs for; they mark no unfinished code.
void neverSent(Detail& out, const KIV_Event&) { out.print(" (THIS IS PROBABLY A BUG!)"); }
// Prints the number, since the name "UNKNOWN" does not say which type it was.
void unknownType(Detail& out, const KIV_Event& event) { out.print(" #%u! (Bug? FIXME?)", event.type); }

struct TypeInfo {
  KIV_EventType type;
  const char* name;
  // The defaults let a row give just a type and its name: no details, logged from level 1 up.
  void (*describe)(Detail&, const KIV_Event&) = nameAlone;
  Level level = Level::kOrdinary;
};

// Expands to two initializers, the constant and its spelling, so the logged name cannot differ
// from the type.
#define NAMED(type) type, #type
// Searched by type, so the order of rows does not matter. The levels hold back the types that
// would flood the log: at 1 a key press is logged but mouse motion is not, 2 adds motion and
// sensor updates, and 3 adds KIV_SYSWMEVENT.
constexpr TypeInfo kTypes[] = {
    {NAMED(KIV_FIRSTEVENT), neverSent},
    {NAMED(KIV_QUIT), member<&KIV_Event::common>},
    {NAMED(KIV_APP_TERMINATING)},
    {NAMED(KIV_APP_LOWMEMORY)},
    {NAMED(KIV_APP_WILLENTERBACKGROUND)},
    {NAMED(KIV_APP_DIDENTERBACKGROUND)},
    {NAMED(KIV_APP_WILLENTERFOREGROUND)},
    {NAMED(KIV_APP_DIDENTERFOREGROUND)},
    {NAMED(KIV_LOCALECHANGED)},
    {NAMED(KIV_DISPLAYEVENT), member<&KIV_Event::display>},
    {NAMED(KIV_WINDOWEVENT), member<&KIV_Event::window>},
    {NAMED(KIV_SYSWMEVENT), member<&KIV_Event::common>, Level::kEverything},
    {NAMED(KIV_KEYDOWN), member<&KIV_Event::keyboard>},
    {NAMED(KIV_KEYUP), member<&KIV_Event::keyboard>},
    {NAMED(KIV_TEXTEDITING), member<&KIV_Event::text_editing>},
    {NAMED(KIV_TEXTINPUT), member<&KIV_Event::text_input>},
    {NAMED(KIV_KEYMAPCHANGED)},
    {NAMED(KIV_MOUSEMOTION), member<&KIV_Event::mouse_motion>, Level::kFrequent},
    {NAMED(KIV_MOUSEBUTTONDOWN), member<&KIV_Event::mouse_button>},
    {NAMED(KIV_MOUSEBUTTONUP), member<&KIV_Event::mouse_button>},
    {NAMED(KIV_MOUSEWHEEL), member<&KIV_Event::mouse_wheel>},
    {NAMED(KIV_JOYAXISMOTION), member<&KIV_Event::joy_axis>},
    {NAMED(KIV_JOYBALLMOTION), member<&KIV_Event::joy_ball>},
    {NAMED(KIV_JOYHATMOTION), member<&KIV_Event::joy_hat>},
    {NAMED(KIV_JOYBUTTONDOWN), member<&KIV_Event::joy_button>},
    {NAMED(KIV_JOYBUTTONUP), member<&KIV_Event::joy_button>},
    {NAMED(KIV_JOYDEVICEADDED), member<&KIV_Event::joy_device>},
    {NAMED(KIV_JOYDEVICEREMOVED), member<&KIV_Event::joy_device>},
    {NAMED(KIV_CONTROLLERAXISMOTION), member<&KIV_Event::joy_axis>},
    {NAMED(KIV_CONTROLLERBUTTONDOWN), member<&KIV_Event::joy_button>},
    {NAMED(KIV_CONTROLLERBUTTONUP), member<&KIV_Event::joy_button>},
    {NAMED(KIV_CONTROLLERDEVICEADDED), member<&KIV_Event::joy_device>},
    {NAMED(KIV_CONTROLLERDEVICEREMOVED), member<&KIV_Event::joy_device>},
    {NAMED(KIV_CONTROLLERDEVICEREMAPPED), member<&KIV_Event::joy_device>},
    {NAMED(KIV_CONTROLLERTOUCHPADDOWN), member<&KIV_Event::controller_touchpad>},
    {NAMED(KIV_CONTROLLERTOUCHPADMOTION), member<&KIV_Event::controller_touchpad>, Level::kFrequent},
    {NAMED(KIV_CONTROLLERTOUCHPADUP), member<&KIV_Event::controller_touchpad>},
    {NAMED(KIV_CONTROLLERSENSORUPDATE), member<&KIV_Event::controller_sensor>, Level::kFrequent},
    {NAMED(KIV_CONTROLLERSTEAMHANDLEUPDATED), member<&KIV_Event::joy_device>},
    {NAMED(KIV_FINGERDOWN), member<&KIV_Event::touch_finger>},
    {NAMED(KIV_FINGERUP), member<&KIV_Event::touch_finger>},
    {NAMED(KIV_FINGERMOTION), member<&KIV_Event::touch_finger>, Level::kFrequent},
    {NAMED(KIV_DOLLARGESTURE), member<&KIV_Event::dollar_gesture>},
    {NAMED(KIV_DOLLARRECORD), member<&KIV_Event::dollar_gesture>},
    {NAMED(KIV_MULTIGESTURE), member<&KIV_Event::multi_gesture>},
    {NAMED(KIV_CLIPBOARDUPDATE)},
    {NAMED(KIV_DROPFILE), member<&KIV_Event::drop>},
    {NAMED(KIV_DROPTEXT), member<&KIV_Event::drop>},
    {NAMED(KIV_DROPBEGIN), member<&KIV_Event::drop>},
    {NAMED(KIV_DROPCOMPLETE), member<&KIV_Event::drop>},
    {NAMED(KIV_AUDIODEVICEADDED), member<&KIV_Event::audio_device>},
    {NAMED(KIV_AUDIODEVICEREMOVED), member<&KIV_Event::audio_device>},
    {NAMED(KIV_SENSORUPDATE), member<&KIV_Event::sensor>, Level::kFrequent},
    {NAMED(KIV_RENDER_TARGETS_RESET)},
    {NAMED(KIV_RENDER_DEVICE_RESET)},
    {NAMED(KIV_POLL_SENTINEL_EVENT), nameAlone, Level::kNever},
    {NAMED(KIV_USEREVENT), member<&KIV_Event::user>},
};
#undef NAMED

TypeInfo infoOf(KIV_EventType type) {
  // All user types share the row of KIV_USEREVENT; describe() still sees the event's own type and
  // prints the offset from it.
  if (type > KIV_USEREVENT && type <= KIV_LASTEVENT) type = KIV_USEREVENT;
  const auto* row = std::ranges::find(kTypes, type, &TypeInfo::type);
  // Returned by value because the row for an unknown type is built here and has no place in the
  // table. It takes the default level, so unknown types are logged from level 1.
  return row != std::end(kTypes) ? *row : TypeInfo{type, "UNKNOWN", unknownType};
}

}  // namespace

void setLogLevel(const char* hint) {
  // Text that does not start with a number gives 0, as does a null hint, and both turn logging
  // off.
  const long level = hint ? std::strtol(hint, nullptr, 10) : 0;
  // Clamped before the cast, so the level is one of the enumerators: "9" becomes 3 and "-1"
  // becomes 0. It cannot reach kNever, which keeps KIV_POLL_SENTINEL_EVENT out of the log at every
  // setting.
  current_level = static_cast<Level>(std::clamp(level, 0L, static_cast<long>(Level::kEverything)));
}

bool isLogged(const KIV_Event& event) {
  // Read once, so that both tests below use the same level even if it changes meanwhile.
  const Level level = current_level;
  // The first test spares the search through the table while logging is off.
  return level != Level::kOff && level >= infoOf(event.type).level;
}

void logEvent(const KIV_Event& event) {
  if (!isLogged(event)) return;
  const TypeInfo info = infoOf(event.type);

  Detail detail;
  info.describe(detail, event);
  // The details go in as an argument, not as part of the format, so a percent sign in typed text
  // or a file name is printed as it stands.
  KIV_Log("KIV EVENT: %s%s", info.name, detail.text());
}

}  // namespace kiv::events
