/**
 * @file
 * Joysticks: devices with numbered axes, buttons and hats, including virtual ones that the application drives.
 *
 * Three numbers identify a joystick. The *device index* is its place among the devices present and shifts whenever one
 * comes or goes. The *instance id* names one connection of one device and is never reused. The *player index* is a
 * label that the application may reassign.
 *
 * Every function may be called from any thread. A bad device index, or a joystick that is not open, sets the error text
 * and gives the failure value. Returned texts belong to the library.
 *
 * Callbacks. No lock of the library is held while the application's code runs, unless the application holds
 * KIV_LockJoysticks itself. An update, open or report gathers its events and posts them once it has let go of the
 * lock, in the order in which they were gathered, also when two threads update at once: the events of a call that
 * meets another thread posting are posted by that thread, after its own, so they may reach the queue just after the
 * call returns. So a watcher, the event filter or a callback of KIV_FilterEvents, on any thread, may call every
 * function of this header (open, close, read state, rumble, attach and detach virtual joysticks, update) and set the
 * hints that joysticks follow; a watcher of a joystick event sees it after the report that made it, so a joystick
 * that a watcher closes may still have events of that report queued.
 */
#ifndef KIV_JOYSTICK_H
#define KIV_JOYSTICK_H

#include "KIV_guid.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An open joystick, shared by everybody who opened the device. */
typedef struct KIV_Joystick KIV_Joystick;

/** Identifies a model of device, the same on every run: bus, name checksum, vendor, product, version and driver. */
typedef KIV_GUID KIV_JoystickGUID;

/** An instance id; they count from 0, and -1 stands for none. */
typedef int32_t KIV_JoystickID;

/** What kind of device a joystick is. */
typedef int32_t KIV_JoystickType;

/** The values of KIV_JoystickType. */
enum {
  KIV_JOYSTICKTYPE_UNKNOWN = 0,
  KIV_JOYSTICKTYPE_GAMECONTROLLER = 1,
  KIV_JOYSTICKTYPE_WHEEL = 2,
  KIV_JOYSTICKTYPE_ARCADE_STICK = 3,
  KIV_JOYSTICKTYPE_FLIGHT_STICK = 4,
  KIV_JOYSTICKTYPE_DANCE_PAD = 5,
  KIV_JOYSTICKTYPE_GUITAR = 6,
  KIV_JOYSTICKTYPE_DRUM_KIT = 7,
  KIV_JOYSTICKTYPE_ARCADE_PAD = 8,
  KIV_JOYSTICKTYPE_THROTTLE = 9
};

/** How a joystick is powered. */
typedef int32_t KIV_JoystickPowerLevel;

/** The values of KIV_JoystickPowerLevel. */
enum {
  KIV_JOYSTICKPOWER_UNKNOWN = -1,
  KIV_JOYSTICKPOWER_EMPTY = 0,
  KIV_JOYSTICKPOWER_LOW = 1,
  KIV_JOYSTICKPOWER_MEDIUM = 2,
  KIV_JOYSTICKPOWER_FULL = 3,
  KIV_JOYSTICKPOWER_WIRED = 4
};

/** The bits of a hat's position; a diagonal has two. */
enum { KIV_HAT_CENTERED = 0, KIV_HAT_UP = 1, KIV_HAT_RIGHT = 2, KIV_HAT_DOWN = 4, KIV_HAT_LEFT = 8 };

/** The ends of an axis. */
enum { KIV_JOYSTICK_AXIS_MIN = -32768, KIV_JOYSTICK_AXIS_MAX = 32767 };

/** What KIV_VirtualJoystickDesc::version must hold. */
#define KIV_VIRTUAL_JOYSTICK_DESC_VERSION 1

/**
 * Describes a virtual joystick. Every callback is optional. Each runs on the thread that called into the joysticks
 * (SetPlayerIndex once that call has let go of the lock), with no lock of the library held unless the application
 * holds KIV_LockJoysticks itself; so it may call every function of this header, its own joystick's included, and
 * may close that joystick or detach its device. Two threads may run the callbacks of one device at once. Once
 * KIV_JoystickDetachVirtual returns on a thread that does not hold KIV_LockJoysticks, none of the device's callbacks
 * runs any more, so `userdata` may be freed.
 */
typedef struct KIV_VirtualJoystickDesc {
  uint16_t version;      /**< KIV_VIRTUAL_JOYSTICK_DESC_VERSION. */
  uint16_t type;         /**< A KIV_JoystickType; a game controller gets a mapping made from the two masks. */
  uint16_t axis_count;   /**< Number of axes; the first 256 are reported. */
  uint16_t button_count; /**< Number of buttons; the first 256 are reported. */
  uint16_t hat_count;    /**< Number of hats; the first 256 are reported. */
  uint16_t vendor_id;    /**< USB vendor id, or 0. */
  uint16_t product_id;   /**< USB product id, or 0. */
  uint32_t button_mask;  /**< Bit n says that KIV_ControllerButton n exists; 0 means the first button_count. */
  uint32_t axis_mask;    /**< Bit n says that KIV_ControllerAxis n exists; 0 means the pairs that axis_count holds. */
  const char* name;      /**< Copied; NULL names the device after its type. */
  void* userdata;        /**< Handed to every callback. */
  /** Runs in each update of the open joystick, before its values are reported. */
  void (*Update)(void* userdata);
  /** Learns of each new player index. */
  void (*SetPlayerIndex)(void* userdata, int player_index);
  /** Serves KIV_JoystickRumble; returns 0 or -1. */
  int (*Rumble)(void* userdata, uint16_t low_frequency, uint16_t high_frequency);
  /** Serves KIV_JoystickRumbleTriggers; returns 0 or -1. */
  int (*RumbleTriggers)(void* userdata, uint16_t left, uint16_t right);
  /** Serves KIV_JoystickSetLED; returns 0 or -1. */
  int (*SetLED)(void* userdata, uint8_t red, uint8_t green, uint8_t blue);
  /** Serves KIV_JoystickSendEffect; returns 0 or -1. */
  int (*SendEffect)(void* userdata, const void* data, int size);
} KIV_VirtualJoystickDesc;

/**
 * Takes the recursive lock of joysticks and game controllers, so that device indexes hold still between calls: the
 * library does not let go of it meanwhile, nor does it look for new HID devices. Whatever the application calls while
 * it holds the lock runs its callbacks and watchers under it, and every other thread that calls into the joysticks,
 * the library's own hint callbacks of joysticks and controllers among them, waits until it is let go. So while it holds
 * the lock, the application must not start or stop the joystick or game-controller subsystems: that waits for the
 * controllers' own watcher, which may be waiting for the lock on a thread that pushes a joystick event.
 */
KIV_API void KIV_LockJoysticks(void);

/** Undoes one KIV_LockJoysticks of the calling thread. */
KIV_API void KIV_UnlockJoysticks(void);

/** Returns the number of joysticks present. */
KIV_API int KIV_NumJoysticks(void);

/** Returns a device's name, or NULL. */
KIV_API const char* KIV_JoystickNameForIndex(int device_index);

/** Returns a device's system path, or NULL when it has none. */
KIV_API const char* KIV_JoystickPathForIndex(int device_index);

/** Returns a device's instance id, or -1. */
KIV_API KIV_JoystickID KIV_JoystickGetDeviceInstanceID(int device_index);

/** Returns a device's player index, or -1 when it has none. */
KIV_API int KIV_JoystickGetDevicePlayerIndex(int device_index);

/** Returns a device's GUID; all zero on failure. */
KIV_API KIV_JoystickGUID KIV_JoystickGetDeviceGUID(int device_index);

/** Returns a device's USB vendor id, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetDeviceVendor(int device_index);

/** Returns a device's USB product id, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetDeviceProduct(int device_index);

/** Returns a device's product version, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetDeviceProductVersion(int device_index);

/** Returns what kind of device this is; KIV_JOYSTICKTYPE_UNKNOWN on failure. */
KIV_API KIV_JoystickType KIV_JoystickGetDeviceType(int device_index);

/**
 * Opens a device, or adds a reference when it is open already. Returns NULL on failure, also when a watcher of the
 * events that the open posts, or a callback of the device, has closed it meanwhile; see KIV_JoystickClose.
 */
KIV_API KIV_Joystick* KIV_JoystickOpen(int device_index);

/**
 * Drops one reference; the last one ends a timed rumble and closes the device. Safe in watchers and callbacks; from a
 * device's own Rumble or RumbleTriggers callback, the rumble it is being told is the last word.
 */
KIV_API void KIV_JoystickClose(KIV_Joystick* joystick);

/** Returns the open joystick with this instance id, or NULL. No reference is added. */
KIV_API KIV_Joystick* KIV_JoystickFromInstanceID(KIV_JoystickID instance_id);

/** Returns the open joystick with this player index, or NULL. No reference is added. */
KIV_API KIV_Joystick* KIV_JoystickFromPlayerIndex(int player_index);

/** Returns the joystick's name, or NULL. */
KIV_API const char* KIV_JoystickName(KIV_Joystick* joystick);

/** Returns the joystick's system path, or NULL when it has none. */
KIV_API const char* KIV_JoystickPath(KIV_Joystick* joystick);

/** Returns the joystick's instance id, or -1. */
KIV_API KIV_JoystickID KIV_JoystickInstanceID(KIV_Joystick* joystick);

/** Says whether the device is still there. A removed joystick stays open, with every input at rest, until closed. */
KIV_API KIV_Bool KIV_JoystickGetAttached(KIV_Joystick* joystick);

/** Returns the joystick's player index, or -1 when it has none. */
KIV_API int KIV_JoystickGetPlayerIndex(KIV_Joystick* joystick);

/** Sets the player index, moving whoever held it to the first free one. A negative index means none. */
KIV_API void KIV_JoystickSetPlayerIndex(KIV_Joystick* joystick, int player_index);

/** Returns the joystick's GUID; all zero on failure. */
KIV_API KIV_JoystickGUID KIV_JoystickGetGUID(KIV_Joystick* joystick);

/** Returns the joystick's USB vendor id, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetVendor(KIV_Joystick* joystick);

/** Returns the joystick's USB product id, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetProduct(KIV_Joystick* joystick);

/** Returns the joystick's product version, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetProductVersion(KIV_Joystick* joystick);

/** Returns the joystick's firmware version, or 0 when it is not known. */
KIV_API uint16_t KIV_JoystickGetFirmwareVersion(KIV_Joystick* joystick);

/** Returns the joystick's serial number, or NULL when it is not known. */
KIV_API const char* KIV_JoystickGetSerial(KIV_Joystick* joystick);

/** Returns what kind of device this is; KIV_JOYSTICKTYPE_UNKNOWN on failure. */
KIV_API KIV_JoystickType KIV_JoystickGetType(KIV_Joystick* joystick);

/** Returns the last power level reported; KIV_JOYSTICKPOWER_UNKNOWN on failure. */
KIV_API KIV_JoystickPowerLevel KIV_JoystickCurrentPowerLevel(KIV_Joystick* joystick);

/** Returns the number of axes, or -1. */
KIV_API int KIV_JoystickNumAxes(KIV_Joystick* joystick);

/** Returns the number of hats, or -1. */
KIV_API int KIV_JoystickNumHats(KIV_Joystick* joystick);

/** Returns the number of trackballs, or -1. */
KIV_API int KIV_JoystickNumBalls(KIV_Joystick* joystick);

/** Returns the number of buttons, or -1. */
KIV_API int KIV_JoystickNumButtons(KIV_Joystick* joystick);

/** Returns an axis's position; 0 on failure. */
KIV_API int16_t KIV_JoystickGetAxis(KIV_Joystick* joystick, int axis);

/** Says whether the axis has had its first reading, and stores that reading in `state` unless it is NULL. */
KIV_API KIV_Bool KIV_JoystickGetAxisInitialState(KIV_Joystick* joystick, int axis, int16_t* state);

/** Returns a hat's position as KIV_HAT_ bits; 0 on failure. */
KIV_API uint8_t KIV_JoystickGetHat(KIV_Joystick* joystick, int hat);

/** Returns 1 while the button is pressed; 0 otherwise and on failure. */
KIV_API uint8_t KIV_JoystickGetButton(KIV_Joystick* joystick, int button);

/** Stores a trackball's motion since the last call; either pointer may be NULL. Returns 0 or -1. */
KIV_API int KIV_JoystickGetBall(KIV_Joystick* joystick, int ball, int* dx, int* dy);

/**
 * Runs the two rumble motors for `duration_ms` (at most 65535; 0 means until further notice), replacing any earlier
 * request. Strengths of 0 stop them. Updates must run for the rumble to end. Returns 0 or -1.
 */
KIV_API int KIV_JoystickRumble(KIV_Joystick* joystick, uint16_t low_frequency, uint16_t high_frequency,
                               uint32_t duration_ms);

/** Like KIV_JoystickRumble, for the motors in the triggers. */
KIV_API int KIV_JoystickRumbleTriggers(KIV_Joystick* joystick, uint16_t left, uint16_t right, uint32_t duration_ms);

/** Sets the colour of the joystick's light; the same colour is sent at most every five seconds. Returns 0 or -1. */
KIV_API int KIV_JoystickSetLED(KIV_Joystick* joystick, uint8_t red, uint8_t green, uint8_t blue);

/** Sends an effect packet in the device's own format. Returns 0 or -1. */
KIV_API int KIV_JoystickSendEffect(KIV_Joystick* joystick, const void* data, int size);

/** Says whether KIV_JoystickSetLED works on this joystick. */
KIV_API KIV_Bool KIV_JoystickHasLED(KIV_Joystick* joystick);

/** Says whether KIV_JoystickRumble works on this joystick. */
KIV_API KIV_Bool KIV_JoystickHasRumble(KIV_Joystick* joystick);

/** Says whether KIV_JoystickRumbleTriggers works on this joystick. */
KIV_API KIV_Bool KIV_JoystickHasRumbleTriggers(KIV_Joystick* joystick);

/** Reads the open joysticks, ends expired rumble and looks for devices. The event pump does this by default. */
KIV_API void KIV_JoystickUpdate(void);

/**
 * Enables (1) or disables (0) all joystick events and returns `state`; for -1, says whether any is enabled. Game
 * controller events are made from joystick events and fall silent with them.
 */
KIV_API int KIV_JoystickEventState(int state);

/** Takes a GUID apart. Any pointer may be NULL; what the GUID does not hold is stored as 0. */
KIV_API void KIV_GetJoystickGUIDInfo(KIV_JoystickGUID guid, uint16_t* vendor, uint16_t* product, uint16_t* version,
                                     uint16_t* crc16);

/** The same as KIV_GUIDToString: the whole text takes 33 bytes. */
KIV_API void KIV_JoystickGetGUIDString(KIV_JoystickGUID guid, char* text, int size);

/** The same as KIV_GUIDFromString. */
KIV_API KIV_JoystickGUID KIV_JoystickGetGUIDFromString(const char* text);

/** Attaches a virtual joystick with no ids and no callbacks. Returns its device index, or -1. */
KIV_API int KIV_JoystickAttachVirtual(KIV_JoystickType type, int axis_count, int button_count, int hat_count);

/** Attaches the virtual joystick that `desc` describes; the description is copied. Returns its device index, or -1. */
KIV_API int KIV_JoystickAttachVirtualEx(const KIV_VirtualJoystickDesc* desc);

/**
 * Removes a virtual joystick as if it had been unplugged. Returns 0 or -1. Waits for its callbacks that run on other
 * threads, unless the calling thread holds the joystick lock (a callback may be waiting for it).
 */
KIV_API int KIV_JoystickDetachVirtual(int device_index);

/** Says whether the device is a virtual joystick. */
KIV_API KIV_Bool KIV_JoystickIsVirtual(int device_index);

/** Moves an axis of a virtual joystick; the next update reports it. Returns 0 or -1. */
KIV_API int KIV_JoystickSetVirtualAxis(KIV_Joystick* joystick, int axis, int16_t value);

/** Presses (1) or releases (0) a button of a virtual joystick; the next update reports it. Returns 0 or -1. */
KIV_API int KIV_JoystickSetVirtualButton(KIV_Joystick* joystick, int button, uint8_t value);

/** Moves a hat of a virtual joystick; the next update reports it. Returns 0 or -1. */
KIV_API int KIV_JoystickSetVirtualHat(KIV_Joystick* joystick, int hat, uint8_t value);

KIV_END_DECLS

#endif
