/**
 * @file
 * Game controllers: joysticks seen through a mapping, so that every pad has the same named buttons and axes.
 *
 * A mapping is one line, `GUID,name,element:input,...`. An element is a button or axis name, an axis optionally with
 * "+" or "-" in front for one half of it. An input is `b2` (a button), `h0.4` (a hat and a direction mask) or `a1` (an
 * axis, with "+" or "-" in front for one half and "~" behind to invert it). The GUID `default` serves devices that have
 * no other mapping; the name `*` shows the joystick's own. The fields `platform:`, `hint:`, `sdk>=:`, `sdk<=:` and
 * `crc:` limit where a line applies, and `type:` names the controller's family.
 *
 * Every function may be called from any thread. A bad device index, or a controller that is not open, sets the error
 * text and gives the failure value. A `const char*` result belongs to the library.
 *
 * Controller events come from joystick events, as these pass the watchers: each is pushed just before the joystick
 * event it comes from. No lock of the library is held meanwhile (see KIV_joystick.h), so a watcher, the event filter
 * or a callback of KIV_FilterEvents, on any thread, may call every function of this header and of KIV_sensor.h, open
 * and close controllers and sensors, read their state, update, and set KIV_GAMECONTROLLER_IGNORE_DEVICES and the other
 * hints that controllers follow.
 */
#ifndef KIV_GAMECONTROLLER_H
#define KIV_GAMECONTROLLER_H

#include "KIV_joystick.h"
#include "KIV_rwops.h"
#include "KIV_sensor.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An open game controller, shared by everybody who opened the device. */
typedef struct KIV_GameController KIV_GameController;

/** The family of a controller, which tells what its buttons look like. */
typedef int32_t KIV_GameControllerType;

/** The values of KIV_GameControllerType. */
enum {
  KIV_GAMECONTROLLERTYPE_UNKNOWN = 0,
  KIV_GAMECONTROLLERTYPE_XBOX360 = 1,
  KIV_GAMECONTROLLERTYPE_XBOXONE = 2,
  KIV_GAMECONTROLLERTYPE_PS3 = 3,
  KIV_GAMECONTROLLERTYPE_PS4 = 4,
  KIV_GAMECONTROLLERTYPE_SWITCHPRO = 5,
  KIV_GAMECONTROLLERTYPE_VIRTUAL = 6,
  KIV_GAMECONTROLLERTYPE_PS5 = 7,
  KIV_GAMECONTROLLERTYPE_AMAZONLUNA = 8,
  KIV_GAMECONTROLLERTYPE_GOOGLESTADIA = 9,
  KIV_GAMECONTROLLERTYPE_NVIDIASHIELD = 10,
  KIV_GAMECONTROLLERTYPE_JOYCONLEFT = 11,
  KIV_GAMECONTROLLERTYPE_JOYCONRIGHT = 12,
  KIV_GAMECONTROLLERTYPE_JOYCONPAIR = 13
};

/** An axis of a controller. Sticks run from -32768 (left, up) to 32767, triggers from 0 (released) to 32767. */
typedef int32_t KIV_ControllerAxis;

/** The values of KIV_ControllerAxis. */
enum {
  KIV_CONTROLLERAXIS_INVALID = -1,
  KIV_CONTROLLERAXIS_LEFTX,
  KIV_CONTROLLERAXIS_LEFTY,
  KIV_CONTROLLERAXIS_RIGHTX,
  KIV_CONTROLLERAXIS_RIGHTY,
  KIV_CONTROLLERAXIS_LEFTTRIGGER,
  KIV_CONTROLLERAXIS_RIGHTTRIGGER,
  KIV_CONTROLLERAXIS_COUNT
};

/** A button of a controller. */
typedef int32_t KIV_ControllerButton;

/** The values of KIV_ControllerButton. */
enum {
  KIV_CONTROLLERBUTTON_INVALID = -1,
  KIV_CONTROLLERBUTTON_A,
  KIV_CONTROLLERBUTTON_B,
  KIV_CONTROLLERBUTTON_X,
  KIV_CONTROLLERBUTTON_Y,
  KIV_CONTROLLERBUTTON_BACK,
  KIV_CONTROLLERBUTTON_GUIDE, /**< Its release event is held back until 250 ms after the press. */
  KIV_CONTROLLERBUTTON_START,
  KIV_CONTROLLERBUTTON_LEFTSTICK,
  KIV_CONTROLLERBUTTON_RIGHTSTICK,
  KIV_CONTROLLERBUTTON_LEFTSHOULDER,
  KIV_CONTROLLERBUTTON_RIGHTSHOULDER,
  KIV_CONTROLLERBUTTON_DPUP,
  KIV_CONTROLLERBUTTON_DPDOWN,
  KIV_CONTROLLERBUTTON_DPLEFT,
  KIV_CONTROLLERBUTTON_DPRIGHT,
  KIV_CONTROLLERBUTTON_MISC1, /**< Share, capture or microphone, by model. */
  KIV_CONTROLLERBUTTON_PADDLE1,
  KIV_CONTROLLERBUTTON_PADDLE2,
  KIV_CONTROLLERBUTTON_PADDLE3,
  KIV_CONTROLLERBUTTON_PADDLE4,
  KIV_CONTROLLERBUTTON_TOUCHPAD,
  KIV_CONTROLLERBUTTON_COUNT
};

/** What kind of joystick input drives an element. */
typedef int32_t KIV_ControllerBindType;

/** The values of KIV_ControllerBindType. */
enum {
  KIV_CONTROLLERBINDTYPE_NONE = 0,
  KIV_CONTROLLERBINDTYPE_BUTTON = 1,
  KIV_CONTROLLERBINDTYPE_AXIS = 2,
  KIV_CONTROLLERBINDTYPE_HAT = 3
};

/** The joystick input behind a controller's button or axis. */
typedef struct KIV_GameControllerBindInfo {
  KIV_ControllerBindType bind_type; /**< Says which member of `value` holds. */
  union {
    int button; /**< The joystick's button. */
    int axis;   /**< The joystick's axis. */
    struct {
      int index; /**< The joystick's hat. */
      int mask;  /**< Its KIV_HAT_ bits. */
    } hat;       /**< A direction of a hat. */
  } value;       /**< The input. */
} KIV_GameControllerBindInfo;

/**
 * Adds a mapping, or replaces the one for its GUID and rebinds the controllers that use it. A mapping with a `crc:`
 * field replaces only the one with that CRC, and the open controllers of devices with that CRC take it up; one without
 * replaces only the one without. Returns 1 when it is new, 0 when it replaced one or a `hint:` field rules the line
 * out, and -1 on failure.
 */
KIV_API int KIV_GameControllerAddMapping(const char* mapping);

/**
 * Adds every line of a stream that has the field `platform:Android,` (with its comma), and closes the stream when
 * `close` is not 0, even on failure. Returns the number of new mappings, or -1.
 */
KIV_API int KIV_GameControllerAddMappingsFromRW(KIV_RWops* stream, int close);

/** Returns the number of mappings known. */
KIV_API int KIV_GameControllerNumMappings(void);

/** Returns one of the known mappings, for the caller to KIV_free, or NULL. */
KIV_API char* KIV_GameControllerMappingForIndex(int mapping_index);

/** Returns the mapping for a GUID, generating one where possible, for the caller to KIV_free, or NULL. */
KIV_API char* KIV_GameControllerMappingForGUID(KIV_JoystickGUID guid);

/** Returns a device's mapping with no platform field added, for the caller to KIV_free, or NULL. */
KIV_API char* KIV_GameControllerMappingForDeviceIndex(int device_index);

/** Returns the controller's mapping, for the caller to KIV_free, or NULL. */
KIV_API char* KIV_GameControllerMapping(KIV_GameController* controller);

/** Returns the axis that a mapping calls `name` (any case, after an optional sign), or KIV_CONTROLLERAXIS_INVALID. */
KIV_API KIV_ControllerAxis KIV_GameControllerGetAxisFromString(const char* name);

/** Returns what a mapping calls this axis, or NULL. */
KIV_API const char* KIV_GameControllerGetStringForAxis(KIV_ControllerAxis axis);

/** Returns the button that a mapping calls `name` (any case), or KIV_CONTROLLERBUTTON_INVALID. */
KIV_API KIV_ControllerButton KIV_GameControllerGetButtonFromString(const char* name);

/** Returns what a mapping calls this button, or NULL. */
KIV_API const char* KIV_GameControllerGetStringForButton(KIV_ControllerButton button);

/** Says whether the joystick has a mapping, and so can be opened as a controller. */
KIV_API KIV_Bool KIV_IsGameController(int device_index);

/** Returns a controller's name, or NULL when the device has no mapping. */
KIV_API const char* KIV_GameControllerNameForIndex(int device_index);

/** Returns a controller's system path, or NULL when the device has no mapping or no path. */
KIV_API const char* KIV_GameControllerPathForIndex(int device_index);

/** Returns a device's family; KIV_GAMECONTROLLERTYPE_UNKNOWN on failure. */
KIV_API KIV_GameControllerType KIV_GameControllerTypeForIndex(int device_index);

/** Opens a device, or adds a reference when it is open already. Returns NULL on failure; see KIV_GameControllerClose.
 */
KIV_API KIV_GameController* KIV_GameControllerOpen(int device_index);

/** Drops one reference; the last one closes the controller. Ignores what is not open. Safe in watchers and callbacks.
 */
KIV_API void KIV_GameControllerClose(KIV_GameController* controller);

/** Returns the open controller whose joystick has this instance id, or NULL. No reference is added. */
KIV_API KIV_GameController* KIV_GameControllerFromInstanceID(KIV_JoystickID instance_id);

/** Returns the open controller with this player index, or NULL. No reference is added. */
KIV_API KIV_GameController* KIV_GameControllerFromPlayerIndex(int player_index);

/** Returns the controller's joystick, which the caller must not close, or NULL. */
KIV_API KIV_Joystick* KIV_GameControllerGetJoystick(KIV_GameController* controller);

/** Returns the controller's name, good until its mapping changes, or NULL. */
KIV_API const char* KIV_GameControllerName(KIV_GameController* controller);

/** Returns the controller's family; KIV_GAMECONTROLLERTYPE_UNKNOWN on failure. */
KIV_API KIV_GameControllerType KIV_GameControllerGetType(KIV_GameController* controller);

/** Returns the handle that the virtual-gamepad slot file gives the controller, or 0. */
KIV_API uint64_t KIV_GameControllerGetSteamHandle(KIV_GameController* controller);

/** KIV_JoystickPath of the controller's joystick. */
KIV_API const char* KIV_GameControllerPath(KIV_GameController* controller);

/** KIV_JoystickGetPlayerIndex of the controller's joystick. */
KIV_API int KIV_GameControllerGetPlayerIndex(KIV_GameController* controller);

/** KIV_JoystickSetPlayerIndex of the controller's joystick. */
KIV_API void KIV_GameControllerSetPlayerIndex(KIV_GameController* controller, int player_index);

/** KIV_JoystickGetVendor of the controller's joystick. */
KIV_API uint16_t KIV_GameControllerGetVendor(KIV_GameController* controller);

/** KIV_JoystickGetProduct of the controller's joystick. */
KIV_API uint16_t KIV_GameControllerGetProduct(KIV_GameController* controller);

/** KIV_JoystickGetProductVersion of the controller's joystick. */
KIV_API uint16_t KIV_GameControllerGetProductVersion(KIV_GameController* controller);

/** KIV_JoystickGetFirmwareVersion of the controller's joystick. */
KIV_API uint16_t KIV_GameControllerGetFirmwareVersion(KIV_GameController* controller);

/** KIV_JoystickGetSerial of the controller's joystick. */
KIV_API const char* KIV_GameControllerGetSerial(KIV_GameController* controller);

/** KIV_JoystickGetAttached of the controller's joystick. */
KIV_API KIV_Bool KIV_GameControllerGetAttached(KIV_GameController* controller);

/** KIV_JoystickRumble of the controller's joystick. */
KIV_API int KIV_GameControllerRumble(KIV_GameController* controller, uint16_t low_frequency, uint16_t high_frequency,
                                     uint32_t duration_ms);

/** KIV_JoystickRumbleTriggers of the controller's joystick. */
KIV_API int KIV_GameControllerRumbleTriggers(KIV_GameController* controller, uint16_t left, uint16_t right,
                                             uint32_t duration_ms);

/** KIV_JoystickSetLED of the controller's joystick. */
KIV_API int KIV_GameControllerSetLED(KIV_GameController* controller, uint8_t red, uint8_t green, uint8_t blue);

/** KIV_JoystickSendEffect of the controller's joystick. */
KIV_API int KIV_GameControllerSendEffect(KIV_GameController* controller, const void* data, int size);

/** KIV_JoystickHasLED of the controller's joystick. */
KIV_API KIV_Bool KIV_GameControllerHasLED(KIV_GameController* controller);

/** KIV_JoystickHasRumble of the controller's joystick. */
KIV_API KIV_Bool KIV_GameControllerHasRumble(KIV_GameController* controller);

/** KIV_JoystickHasRumbleTriggers of the controller's joystick. */
KIV_API KIV_Bool KIV_GameControllerHasRumbleTriggers(KIV_GameController* controller);

/** Says whether the mapping binds this axis. */
KIV_API KIV_Bool KIV_GameControllerHasAxis(KIV_GameController* controller, KIV_ControllerAxis axis);

/** Returns the first input bound to the axis; all zero when there is none. */
KIV_API KIV_GameControllerBindInfo KIV_GameControllerGetBindForAxis(KIV_GameController* controller,
                                                                    KIV_ControllerAxis axis);

/** Returns an axis's position; 0 when it is not bound and on failure. */
KIV_API int16_t KIV_GameControllerGetAxis(KIV_GameController* controller, KIV_ControllerAxis axis);

/** Says whether the mapping binds this button. */
KIV_API KIV_Bool KIV_GameControllerHasButton(KIV_GameController* controller, KIV_ControllerButton button);

/** Returns the first input bound to the button; all zero when there is none. */
KIV_API KIV_GameControllerBindInfo KIV_GameControllerGetBindForButton(KIV_GameController* controller,
                                                                      KIV_ControllerButton button);

/** Returns 1 while any input bound to the button is active; 0 otherwise and on failure. */
KIV_API uint8_t KIV_GameControllerGetButton(KIV_GameController* controller, KIV_ControllerButton button);

/** Returns the number of touchpads; 0 on failure. */
KIV_API int KIV_GameControllerGetNumTouchpads(KIV_GameController* controller);

/** Returns how many fingers a touchpad tracks; -1 for a bad touchpad and 0 for a bad controller. */
KIV_API int KIV_GameControllerGetNumTouchpadFingers(KIV_GameController* controller, int touchpad);

/** Stores whether a finger is down, and its position and pressure from 0 to 1; any pointer may be NULL. Returns 0 or
 * -1. */
KIV_API int KIV_GameControllerGetTouchpadFinger(KIV_GameController* controller, int touchpad, int finger,
                                                uint8_t* state, float* x, float* y, float* pressure);

/** Says whether the controller has a sensor of this type. */
KIV_API KIV_Bool KIV_GameControllerHasSensor(KIV_GameController* controller, KIV_SensorType type);

/** Turns a sensor's readings on or off; they start off. Returns 0 or -1. */
KIV_API int KIV_GameControllerSetSensorEnabled(KIV_GameController* controller, KIV_SensorType type, KIV_Bool enabled);

/** Says whether a sensor's readings are on. */
KIV_API KIV_Bool KIV_GameControllerIsSensorEnabled(KIV_GameController* controller, KIV_SensorType type);

/** Returns a sensor's readings per second, or 0. */
KIV_API float KIV_GameControllerGetSensorDataRate(KIV_GameController* controller, KIV_SensorType type);

/** Copies `count` values, at most three, of a sensor's last reading. Returns 0 or -1. */
KIV_API int KIV_GameControllerGetSensorData(KIV_GameController* controller, KIV_SensorType type, float* data,
                                            int count);

/** Like KIV_GameControllerGetSensorData; also stores the reading's time in microseconds unless `timestamp_us` is NULL.
 */
KIV_API int KIV_GameControllerGetSensorDataWithTimestamp(KIV_GameController* controller, KIV_SensorType type,
                                                         uint64_t* timestamp_us, float* data, int count);

/** The same as KIV_JoystickUpdate. */
KIV_API void KIV_GameControllerUpdate(void);

/** Enables (1) or disables (0) controller events and returns `state`; for -1, says whether any is enabled. */
KIV_API int KIV_GameControllerEventState(int state);

/** Returns NULL: Android has no system symbols for buttons. */
KIV_API const char* KIV_GameControllerGetAppleSFSymbolsNameForButton(KIV_GameController* controller,
                                                                     KIV_ControllerButton button);

/** Returns NULL: Android has no system symbols for axes. */
KIV_API const char* KIV_GameControllerGetAppleSFSymbolsNameForAxis(KIV_GameController* controller,
                                                                   KIV_ControllerAxis axis);

KIV_END_DECLS

#endif
