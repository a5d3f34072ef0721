/**
 * @file
 * Events: the record that every input source reports in, and the queue that carries it to the application.
 *
 * Any thread may push, peek, get and flush. Pumping, and so polling and waiting, belongs to the thread that started
 * video.
 */
#ifndef KIV_EVENTS_H
#define KIV_EVENTS_H

#include "KIV_gesture.h"
#include "KIV_keyboard.h"
#include "KIV_mouse.h"
#include "KIV_touch.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** The state of a key or button. */
enum { KIV_RELEASED = 0, KIV_PRESSED = 1 };

/** The kind of an event, which says what member of KIV_Event is filled. */
typedef uint32_t KIV_EventType;

/** Values of KIV_EventType. Those that name no member carry only their type and timestamp. */
enum {
  KIV_FIRSTEVENT = 0, /**< The lower bound of a range of all types; never sent. */

  KIV_QUIT = 0x100,            /**< The user or the system asks the application to end. */
  KIV_APP_TERMINATING,         /**< The system is ending the application. */
  KIV_APP_LOWMEMORY,           /**< The system is short of memory. */
  KIV_APP_WILLENTERBACKGROUND, /**< The application is about to be paused. */
  KIV_APP_DIDENTERBACKGROUND,  /**< The application has been paused. */
  KIV_APP_WILLENTERFOREGROUND, /**< The application is about to be resumed. */
  KIV_APP_DIDENTERFOREGROUND,  /**< The application has been resumed. */
  KIV_LOCALECHANGED,           /**< The preferred locales have changed. */

  KIV_DISPLAYEVENT = 0x150, /**< Fills `display`. */

  KIV_WINDOWEVENT = 0x200, /**< Fills `window`. */
  KIV_SYSWMEVENT,          /**< Fills `sys_wm`; disabled by default. */

  KIV_KEYDOWN = 0x300, /**< Fills `keyboard`. */
  KIV_KEYUP,           /**< Fills `keyboard`. */
  KIV_TEXTEDITING,     /**< Fills `text_editing`; disabled until text input starts. */
  KIV_TEXTINPUT,       /**< Fills `text_input`; disabled until text input starts. */
  KIV_KEYMAPCHANGED,   /**< Some scancodes now give other keycodes. */

  KIV_MOUSEMOTION = 0x400, /**< Fills `mouse_motion`. */
  KIV_MOUSEBUTTONDOWN,     /**< Fills `mouse_button`. */
  KIV_MOUSEBUTTONUP,       /**< Fills `mouse_button`. */
  KIV_MOUSEWHEEL,          /**< Fills `mouse_wheel`. */

  KIV_JOYAXISMOTION = 0x600, /**< Fills `joy_axis`. */
  KIV_JOYBALLMOTION,         /**< Fills `joy_ball`. */
  KIV_JOYHATMOTION,          /**< Fills `joy_hat`. */
  KIV_JOYBUTTONDOWN,         /**< Fills `joy_button`. */
  KIV_JOYBUTTONUP,           /**< Fills `joy_button`. */
  KIV_JOYDEVICEADDED,        /**< Fills `joy_device`. */
  KIV_JOYDEVICEREMOVED,      /**< Fills `joy_device`. */
  KIV_JOYBATTERYUPDATED,     /**< Fills `joy_battery`. */

  KIV_CONTROLLERAXISMOTION = 0x650,         /**< Fills `joy_axis`. */
  KIV_CONTROLLERBUTTONDOWN,                 /**< Fills `joy_button`. */
  KIV_CONTROLLERBUTTONUP,                   /**< Fills `joy_button`. */
  KIV_CONTROLLERDEVICEADDED,                /**< Fills `joy_device`. */
  KIV_CONTROLLERDEVICEREMOVED,              /**< Fills `joy_device`. */
  KIV_CONTROLLERDEVICEREMAPPED,             /**< Fills `joy_device`. */
  KIV_CONTROLLERTOUCHPADDOWN,               /**< Fills `controller_touchpad`. */
  KIV_CONTROLLERTOUCHPADMOTION,             /**< Fills `controller_touchpad`. */
  KIV_CONTROLLERTOUCHPADUP,                 /**< Fills `controller_touchpad`. */
  KIV_CONTROLLERSENSORUPDATE,               /**< Fills `controller_sensor`. */
  KIV_CONTROLLERSTEAMHANDLEUPDATED = 0x65B, /**< Fills `joy_device`. The type before this one is reserved. */

  KIV_FINGERDOWN = 0x700, /**< Fills `touch_finger`. */
  KIV_FINGERUP,           /**< Fills `touch_finger`. */
  KIV_FINGERMOTION,       /**< Fills `touch_finger`. */

  KIV_DOLLARGESTURE = 0x800, /**< Fills `dollar_gesture`. */
  KIV_DOLLARRECORD,          /**< Fills `touchid` and `gestureid` of `dollar_gesture`. */
  KIV_MULTIGESTURE,          /**< Fills `multi_gesture`. */

  KIV_CLIPBOARDUPDATE = 0x900, /**< The clipboard's content has changed. */

  KIV_DROPFILE = 0x1000, /**< Fills `drop` with a file name. */
  KIV_DROPTEXT,          /**< Fills `drop` with a text. */
  KIV_DROPBEGIN,         /**< Fills `drop`, without a text: a run of drops follows. */
  KIV_DROPCOMPLETE,      /**< Fills `drop`, without a text: the run of drops is over. */

  KIV_AUDIODEVICEADDED = 0x1100, /**< Fills `audio_device`. */
  KIV_AUDIODEVICEREMOVED,        /**< Fills `audio_device`. */

  KIV_SENSORUPDATE = 0x1200, /**< Fills `sensor`. */

  KIV_RENDER_TARGETS_RESET = 0x2000, /**< Target textures have lost their content. */
  KIV_RENDER_DEVICE_RESET,           /**< The graphics context was lost; every texture must be made again. */

  KIV_POLL_SENTINEL_EVENT = 0x7F00, /**< Marks the end of one round of polling; only filters and watchers see it. */

  KIV_USEREVENT = 0x8000, /**< The first of the application's own types, which fill `user`; see KIV_RegisterEvents. */
  KIV_LASTEVENT = 0xFFFF  /**< The upper bound of a range of all types. */
};

/** What happened to a display. */
enum {
  KIV_DISPLAYEVENT_NONE = 0,    /**< Never sent. */
  KIV_DISPLAYEVENT_ORIENTATION, /**< `data1` is the new orientation. */
  KIV_DISPLAYEVENT_CONNECTED,
  KIV_DISPLAYEVENT_DISCONNECTED,
  KIV_DISPLAYEVENT_MOVED
};

/** What happened to a window. */
enum {
  KIV_WINDOWEVENT_NONE = 0, /**< Never sent. */
  KIV_WINDOWEVENT_SHOWN,
  KIV_WINDOWEVENT_HIDDEN,
  KIV_WINDOWEVENT_EXPOSED,      /**< The window should be drawn again. */
  KIV_WINDOWEVENT_MOVED,        /**< `data1` and `data2` are the new position. */
  KIV_WINDOWEVENT_RESIZED,      /**< The user or the system changed the size to `data1` by `data2`. */
  KIV_WINDOWEVENT_SIZE_CHANGED, /**< The size is now `data1` by `data2`, whoever changed it. */
  KIV_WINDOWEVENT_MINIMIZED,
  KIV_WINDOWEVENT_MAXIMIZED,
  KIV_WINDOWEVENT_RESTORED,
  KIV_WINDOWEVENT_ENTER,        /**< The window has gained the mouse focus. */
  KIV_WINDOWEVENT_LEAVE,        /**< The window has lost the mouse focus. */
  KIV_WINDOWEVENT_FOCUS_GAINED, /**< The window has gained the keyboard focus. */
  KIV_WINDOWEVENT_FOCUS_LOST,   /**< The window has lost the keyboard focus. */
  KIV_WINDOWEVENT_CLOSE,        /**< The user asks for the window to be closed. */
  KIV_WINDOWEVENT_TAKE_FOCUS,   /**< The window is being offered the focus. */
  KIV_WINDOWEVENT_HIT_TEST,     /**< A hit test found a special area. */
  KIV_WINDOWEVENT_ICCPROF_CHANGED,
  KIV_WINDOWEVENT_DISPLAY_CHANGED /**< `data1` is the index of the display that the window is now on. */
};

/** The size of the text in a text event, its terminator included. */
enum { KIV_EVENT_TEXT_SIZE = 32 };

/** The fields that every event begins with. */
typedef struct KIV_CommonEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
} KIV_CommonEvent;

/** A change of a display. */
typedef struct KIV_DisplayEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t display;   /**< The display's index. */
  uint8_t event;      /**< One of the KIV_DISPLAYEVENT_ values. */
  int32_t data1;      /**< Depends on `event`. */
} KIV_DisplayEvent;

/** A change of a window. */
typedef struct KIV_WindowEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;  /**< The window. */
  uint8_t event;      /**< One of the KIV_WINDOWEVENT_ values. */
  int32_t data1;      /**< Depends on `event`. */
  int32_t data2;      /**< Depends on `event`. */
} KIV_WindowEvent;

/** A key going down or up. */
typedef struct KIV_KeyboardEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;  /**< The window with the keyboard focus, or 0. */
  uint8_t state;      /**< KIV_PRESSED or KIV_RELEASED. */
  uint8_t repeat;     /**< Not 0 for another press of a key that is down. */
  KIV_Keysym keysym;  /**< The key. */
} KIV_KeyboardEvent;

/** Text that an input method is still composing. */
typedef struct KIV_TextEditingEvent {
  KIV_EventType type;             /**< The kind of event. */
  uint32_t timestamp;             /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;              /**< The window with the keyboard focus, or 0. */
  char text[KIV_EVENT_TEXT_SIZE]; /**< Terminated UTF-8. */
  int32_t start;                  /**< The cursor's position. */
  int32_t length;                 /**< The selection's length. */
} KIV_TextEditingEvent;

/** Committed text. A long text comes as several events. */
typedef struct KIV_TextInputEvent {
  KIV_EventType type;             /**< The kind of event. */
  uint32_t timestamp;             /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;              /**< The window with the keyboard focus, or 0. */
  char text[KIV_EVENT_TEXT_SIZE]; /**< Terminated UTF-8, never cut inside a character. */
} KIV_TextInputEvent;

/** A movement of the pointer. */
typedef struct KIV_MouseMotionEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;  /**< The window with the mouse focus, or 0. */
  uint32_t which;     /**< The mouse, or KIV_TOUCH_MOUSEID. */
  uint32_t state;     /**< The buttons held; see KIV_BUTTON_MASK. */
  int32_t x;          /**< Pixels from the left of the window. */
  int32_t y;          /**< Pixels from the top of the window. */
  int32_t xrel;       /**< Movement to the right since the previous event. */
  int32_t yrel;       /**< Movement downwards since the previous event. */
} KIV_MouseMotionEvent;

/** A mouse button going down or up. */
typedef struct KIV_MouseButtonEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;  /**< The window with the mouse focus, or 0. */
  uint32_t which;     /**< The mouse, or KIV_TOUCH_MOUSEID. */
  uint8_t button;     /**< The button, counted from 1. */
  uint8_t state;      /**< KIV_PRESSED or KIV_RELEASED. */
  uint8_t clicks;     /**< 1 for a single click, 2 for a double click and so on. */
  int32_t x;          /**< Pixels from the left of the window. */
  int32_t y;          /**< Pixels from the top of the window. */
} KIV_MouseButtonEvent;

/** A turn of the mouse wheel. */
typedef struct KIV_MouseWheelEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;  /**< The window with the mouse focus, or 0. */
  uint32_t which;     /**< The mouse, or KIV_TOUCH_MOUSEID. */
  int32_t x;          /**< Whole horizontal steps. */
  int32_t y;          /**< Whole vertical steps. */
  uint32_t direction; /**< KIV_MOUSEWHEEL_NORMAL or KIV_MOUSEWHEEL_FLIPPED. */
  float preciseX;     /**< The horizontal amount with its fraction. */
  float preciseY;     /**< The vertical amount with its fraction. */
  int32_t mouseX;     /**< The pointer, in pixels from the left of the window. */
  int32_t mouseY;     /**< The pointer, in pixels from the top of the window. */
} KIV_MouseWheelEvent;

/** A movement of an axis of a joystick or game controller. */
typedef struct KIV_JoyAxisEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The joystick's instance id. */
  uint8_t axis;       /**< The axis. */
  int16_t value;      /**< Its position. */
} KIV_JoyAxisEvent;

/** A movement of a joystick's trackball. */
typedef struct KIV_JoyBallEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The joystick's instance id. */
  uint8_t ball;       /**< The ball. */
  int16_t xrel;       /**< Horizontal movement. */
  int16_t yrel;       /**< Vertical movement. */
} KIV_JoyBallEvent;

/** A movement of a joystick's hat. */
typedef struct KIV_JoyHatEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The joystick's instance id. */
  uint8_t hat;        /**< The hat. */
  uint8_t value;      /**< Its position bits. */
} KIV_JoyHatEvent;

/** A button of a joystick or game controller going down or up. */
typedef struct KIV_JoyButtonEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The joystick's instance id. */
  uint8_t button;     /**< The button. */
  uint8_t state;      /**< KIV_PRESSED or KIV_RELEASED. */
} KIV_JoyButtonEvent;

/** A joystick or game controller arriving, leaving or changing. */
typedef struct KIV_JoyDeviceEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The device index of one that was added, else the instance id. */
} KIV_JoyDeviceEvent;

/** A change of a joystick's power level. */
typedef struct KIV_JoyBatteryEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The joystick's instance id. */
  int32_t level;      /**< The new power level. */
} KIV_JoyBatteryEvent;

/** A finger on a game controller's touchpad. */
typedef struct KIV_ControllerTouchpadEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  int32_t which;      /**< The joystick's instance id. */
  int32_t touchpad;   /**< The touchpad. */
  int32_t finger;     /**< The finger. */
  float x;            /**< 0 at the left to 1 at the right. */
  float y;            /**< 0 at the top to 1 at the bottom. */
  float pressure;     /**< 0 to 1. */
} KIV_ControllerTouchpadEvent;

/** A reading of a game controller's sensor. */
typedef struct KIV_ControllerSensorEvent {
  KIV_EventType type;    /**< The kind of event. */
  uint32_t timestamp;    /**< KIV_GetTicks() when it was pushed. */
  int32_t which;         /**< The joystick's instance id. */
  int32_t sensor;        /**< The sensor's type. */
  float data[3];         /**< The values read. */
  uint64_t timestamp_us; /**< The sensor's own time in microseconds, or 0. */
} KIV_ControllerSensorEvent;

/** An audio device arriving or leaving. */
typedef struct KIV_AudioDeviceEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t which;     /**< The index of a device that was added, the id of one that was removed. */
  uint8_t iscapture;  /**< Not 0 for a capture device. */
} KIV_AudioDeviceEvent;

/** A reading of a sensor. */
typedef struct KIV_SensorEvent {
  KIV_EventType type;    /**< The kind of event. */
  uint32_t timestamp;    /**< KIV_GetTicks() when it was pushed. */
  int32_t which;         /**< The sensor's instance id. */
  float data[6];         /**< The first values read. */
  uint64_t timestamp_us; /**< The sensor's own time in microseconds, or 0. */
} KIV_SensorEvent;

/** A finger going down, moving or going up. */
typedef struct KIV_TouchFingerEvent {
  KIV_EventType type;    /**< The kind of event. */
  uint32_t timestamp;    /**< KIV_GetTicks() when it was pushed. */
  KIV_TouchID touchid;   /**< The touch device. */
  KIV_FingerID fingerid; /**< The finger. */
  float x;               /**< 0 at the left to 1 at the right. */
  float y;               /**< 0 at the top to 1 at the bottom. */
  float dx;              /**< The change of `x`; 0 for down and up. */
  float dy;              /**< The change of `y`; 0 for down and up. */
  float pressure;        /**< 0 to 1. */
  uint32_t windowid;     /**< The window touched, or 0. */
} KIV_TouchFingerEvent;

/** A rotation or pinch by two or more fingers. */
typedef struct KIV_MultiGestureEvent {
  KIV_EventType type;  /**< The kind of event. */
  uint32_t timestamp;  /**< KIV_GetTicks() when it was pushed. */
  KIV_TouchID touchid; /**< The touch device. */
  float dtheta;        /**< Radians that the moving finger turned about the centroid. */
  float ddist;         /**< The change of that finger's distance from the centroid. */
  float x;             /**< The fingers' centroid, 0 at the left to 1 at the right. */
  float y;             /**< The fingers' centroid, 0 at the top to 1 at the bottom. */
  uint16_t numfingers; /**< The number of fingers down. */
} KIV_MultiGestureEvent;

/** A stroke that matched a template, or was recorded as one. */
typedef struct KIV_DollarGestureEvent {
  KIV_EventType type;      /**< The kind of event. */
  uint32_t timestamp;      /**< KIV_GetTicks() when it was pushed. */
  KIV_TouchID touchid;     /**< The touch device. */
  KIV_GestureID gestureid; /**< The template; -1 when a recording could not be stored. */
  uint32_t numfingers;     /**< The number of fingers that drew the stroke. */
  float error;             /**< The stroke's distance from the template. */
  float x;                 /**< The fingers' centroid, 0 at the left to 1 at the right. */
  float y;                 /**< The fingers' centroid, 0 at the top to 1 at the bottom. */
} KIV_DollarGestureEvent;

/** Something dropped on the application. */
typedef struct KIV_DropEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  char* file;         /**< The name or text, or NULL. Whoever takes the event frees it with KIV_free. */
  uint32_t windowid;  /**< The window dropped on, or 0. */
} KIV_DropEvent;

/** An event of the application's own. */
typedef struct KIV_UserEvent {
  KIV_EventType type; /**< The kind of event. */
  uint32_t timestamp; /**< KIV_GetTicks() when it was pushed. */
  uint32_t windowid;  /**< A window, if any. */
  int32_t code;       /**< For the application's use. */
  void* data1;        /**< For the application's use. */
  void* data2;        /**< For the application's use. */
} KIV_UserEvent;

/** A message of the window system. The queue copies it and does not look inside. */
typedef struct KIV_SysWMMessage {
  uint8_t version[3]; /**< The library's major, minor and patch version. */
  uint32_t subsystem; /**< The window system that sent it. */
  uint8_t unused[4];  /**< No window system here has more to say. */
} KIV_SysWMMessage;

/** An event that carries a message of the window system. */
typedef struct KIV_SysWMEvent {
  KIV_EventType type;    /**< The kind of event. */
  uint32_t timestamp;    /**< KIV_GetTicks() when it was pushed. */
  KIV_SysWMMessage* msg; /**< The queue's copy, valid until events are next taken from the queue. */
} KIV_SysWMEvent;

/** Any event. Only the member that `type` names holds meaningful values. */
typedef union KIV_Event {
  KIV_EventType type;                              /**< The kind of event. */
  KIV_CommonEvent common;                          /**< The fields that every event begins with. */
  KIV_DisplayEvent display;                        /**< A change of a display. */
  KIV_WindowEvent window;                          /**< A change of a window. */
  KIV_KeyboardEvent keyboard;                      /**< A key going down or up. */
  KIV_TextEditingEvent text_editing;               /**< Text that an input method is still composing. */
  KIV_TextInputEvent text_input;                   /**< Committed text. A long text comes as several events. */
  KIV_MouseMotionEvent mouse_motion;               /**< A movement of the pointer. */
  KIV_MouseButtonEvent mouse_button;               /**< A mouse button going down or up. */
  KIV_MouseWheelEvent mouse_wheel;                 /**< A turn of the mouse wheel. */
  KIV_JoyAxisEvent joy_axis;                       /**< A movement of an axis of a joystick or game controller. */
  KIV_JoyBallEvent joy_ball;                       /**< A movement of a joystick's trackball. */
  KIV_JoyHatEvent joy_hat;                         /**< A movement of a joystick's hat. */
  KIV_JoyButtonEvent joy_button;                   /**< A button of a joystick or game controller going down or up. */
  KIV_JoyDeviceEvent joy_device;                   /**< A joystick or game controller arriving, leaving or changing. */
  KIV_JoyBatteryEvent joy_battery;                 /**< A change of a joystick's power level. */
  KIV_ControllerTouchpadEvent controller_touchpad; /**< A finger on a game controller's touchpad. */
  KIV_ControllerSensorEvent controller_sensor;     /**< A reading of a game controller's sensor. */
  KIV_AudioDeviceEvent audio_device;               /**< An audio device arriving or leaving. */
  KIV_SensorEvent sensor;                          /**< A reading of a sensor. */
  KIV_TouchFingerEvent touch_finger;               /**< A finger going down, moving or going up. */
  KIV_MultiGestureEvent multi_gesture;             /**< A rotation or pinch by two or more fingers. */
  KIV_DollarGestureEvent dollar_gesture;           /**< A stroke that matched a template, or was recorded as one. */
  KIV_DropEvent drop;                              /**< Something dropped on the application. */
  KIV_UserEvent user;                              /**< An event of the application's own. */
  KIV_SysWMEvent sys_wm;                           /**< A message of the window system. */
} KIV_Event;

/**
 * A filter or watcher. It may change the event, push others, add or delete watchers, and wait for events. As a filter
 * it returns 0 to drop the event; a watcher's result is ignored. The library holds none of its locks while it runs, so
 * it may also call what the headers allow on its thread, and other threads push meanwhile; the filter and the watchers
 * therefore run on several threads at once when several threads push. It runs on whichever thread pushes, often in the
 * middle of a call that is still using a window: of the events that concern a window, only KIV_WINDOWEVENT_CLOSE may
 * be answered there by destroying it, besides the showing and hiding that KIV_video.h describes. Likewise a joystick
 * or controller event may be answered there by opening or closing a device, but not by stopping the joystick
 * subsystem.
 */
typedef int (*KIV_EventFilter)(void* userdata, KIV_Event* event);

/** What KIV_PeepEvents does. */
typedef int32_t KIV_EventAction;

/** Values of KIV_EventAction. */
enum {
  KIV_EVENTACTION_ADD = 0,  /**< Append to the queue. */
  KIV_EVENTACTION_PEEK = 1, /**< Copy from the queue. */
  KIV_EVENTACTION_GET = 2   /**< Copy and remove from the queue. */
};

/** The states of KIV_EventState, and of other calls that switch something or only ask. */
enum { KIV_QUERY = -1, KIV_DISABLE = 0, KIV_ENABLE = 1 };

/**
 * Stamps `event` with the time, shows it to the filter and then the watchers, and queues a copy, whether or not its
 * type is enabled. Returns 1 when it was queued, 0 when the filter dropped it, and -1 when `event` is NULL, the queue
 * is stopped or holds 65,535 events, or memory is short.
 */
KIV_API int KIV_PushEvent(KIV_Event* event);

/**
 * Adds `numevents` events to the queue as they are, past filter and watchers; or peeks at or gets up to `numevents`
 * of the oldest events whose type is from `minType` to `maxType`. Does not pump. Peeking or getting into a NULL array
 * only counts the matching events. Returns the number of events handled, or -1 when the queue is stopped or an
 * argument is invalid.
 */
KIV_API int KIV_PeepEvents(KIV_Event* events, int numevents, KIV_EventAction action, KIV_EventType minType,
                           KIV_EventType maxType);

/** Tells whether an event of this type is queued. */
KIV_API KIV_Bool KIV_HasEvent(KIV_EventType type);

/** Tells whether an event with a type from `minType` to `maxType` is queued. */
KIV_API KIV_Bool KIV_HasEvents(KIV_EventType minType, KIV_EventType maxType);

/** Removes the queued events of this type. The text of a drop event is not freed. */
KIV_API void KIV_FlushEvent(KIV_EventType type);

/** Removes the queued events with a type from `minType` to `maxType`. The text of a drop event is not freed. */
KIV_API void KIV_FlushEvents(KIV_EventType minType, KIV_EventType maxType);

/** Lets the video driver, joysticks and sensors report what has happened. Polling and waiting do this themselves. */
KIV_API void KIV_PumpEvents(void);

/**
 * Takes the next event without waiting. Returns 1 with the event, or 0 when this round is over: a loop of polls pumps
 * once, at its first call, and ends after the events that were queued then. With a NULL `event` nothing is taken.
 */
KIV_API int KIV_PollEvent(KIV_Event* event);

/** Waits for the next event and takes it, unless `event` is NULL. Returns 1, or 0 when the queue is stopped. */
KIV_API int KIV_WaitEvent(KIV_Event* event);

/**
 * As KIV_WaitEvent, but gives up with 0 after `timeout` milliseconds. A time-out of 0 polls, and a negative one never
 * expires.
 */
KIV_API int KIV_WaitEventTimeout(KIV_Event* event, int timeout);

/**
 * Sets the one filter that every pushed event must pass, or none for NULL, and empties the queue. Once this returns,
 * the filter it replaced runs on no other thread.
 */
KIV_API void KIV_SetEventFilter(KIV_EventFilter filter, void* userdata);

/** Gives the filter and its user data through those pointers that are not NULL. Tells whether a filter is set. */
KIV_API KIV_Bool KIV_GetEventFilter(KIV_EventFilter* filter, void** userdata);

/**
 * Adds a watcher, which sees every pushed event that passes the filter, after the watchers added before it. Without
 * memory it is not added. Stopping the event subsystem removes all watchers.
 */
KIV_API void KIV_AddEventWatch(KIV_EventFilter callback, void* userdata);

/**
 * Removes the first watcher added with both these values. Once this returns, it is not called again and runs on no
 * other thread, so its user data may be freed; it may be running on the calling thread, if it removes itself. A
 * watcher that this waits for must not wait for the caller: two watchers that remove each other from two threads at
 * once are the one case that the library sees, and there the second removal returns without waiting.
 */
KIV_API void KIV_DelEventWatch(KIV_EventFilter callback, void* userdata);

/**
 * Shows `callback` every queued event, oldest first, and removes those for which it returns 0; a kept event takes the
 * changes that the callback made. The queue's lock is not held while the callback runs, so it may call anything that
 * a watcher may, and others may push, take and flush meanwhile: it is shown only the events that are still queued when
 * their turn comes, and not those pushed since the call began.
 */
KIV_API void KIV_FilterEvents(KIV_EventFilter callback, void* userdata);

/**
 * Enables or disables an event type; any other `state`, such as KIV_QUERY, only asks. The library builds no events of
 * a disabled type, and disabling removes those queued. Returns the state before the call.
 */
KIV_API int KIV_EventState(KIV_EventType type, int state);

/**
 * Reserves `numevents` consecutive event types for the life of the process. Returns the first, or 0xFFFFFFFF when
 * `numevents` is not positive or too few are left.
 */
KIV_API KIV_EventType KIV_RegisterEvents(int numevents);

KIV_END_DECLS

#endif
