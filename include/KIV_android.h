/**
 * @file
 * What only Android can tell or do. Any thread may call these functions; those that go to Java attach it to the VM. A
 * Java exception is a failure, whose error text names it. In a process without a VM those functions fail at once.
 */
#ifndef KIV_ANDROID_H
#define KIV_ANDROID_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** The bits of KIV_AndroidGetExternalStorageState(). */
enum {
  KIV_ANDROID_STORAGE_READABLE = 1, /**< External storage can be read. */
  KIV_ANDROID_STORAGE_WRITABLE = 2  /**< It can be written. */
};

/** The lowest command that KIV_AndroidSendMessage() accepts. */
#define KIV_ANDROID_COMMAND_USER 0x8000

/** Returns the calling thread's `JNIEnv*`, or NULL. A thread that this attaches is detached when it ends. */
KIV_API void* KIV_AndroidGetJNIEnv(void);

/** Returns the activity as a local `jobject` reference, which the caller deletes, or NULL. */
KIV_API void* KIV_AndroidGetActivity(void);

/** Returns the device's API level, or 0 when the system does not tell. */
KIV_API int KIV_GetAndroidSDKVersion(void);

/** Returns whether the device is a television; false on failure. */
KIV_API KIV_Bool KIV_IsAndroidTV(void);

/** Returns whether the device is a Chromebook; false on failure. */
KIV_API KIV_Bool KIV_IsChromebook(void);

/** Returns whether the device is in Samsung's DeX desktop mode; false on failure. */
KIV_API KIV_Bool KIV_IsDeXMode(void);

/** Does what the system does for the back key, which otherwise only reaches the application as a key event. */
KIV_API void KIV_AndroidBackButton(void);

/**
 * Returns the application's private directory, without a final slash, or NULL. The text belongs to the library and
 * lasts as long as the process. Without a VM it is ".".
 */
KIV_API const char* KIV_AndroidGetInternalStoragePath(void);

/** Returns the `KIV_ANDROID_STORAGE_` bits that hold now; 0 on failure. */
KIV_API int KIV_AndroidGetExternalStorageState(void);

/**
 * Returns the application's directory on external storage, without a final slash, or NULL. The text belongs to the
 * library and lasts as long as the process.
 */
KIV_API const char* KIV_AndroidGetExternalStoragePath(void);

/**
 * Asks for a permission, such as "android.permission.CAMERA", and blocks until the user has answered. Requests from
 * several threads take turns. Returns whether it is granted; false on failure.
 */
KIV_API KIV_Bool KIV_AndroidRequestPermission(const char* permission);

/**
 * Shows a UTF-8 message for a short (`duration` 0) or a long (1) time. `gravity` is a value of `android.view.Gravity`,
 * from which the offsets count, or -1 for the usual place, which is the only one from API level 30 on. Returns 0, or
 * -1 on failure.
 */
KIV_API int KIV_AndroidShowToast(const char* message, int duration, int gravity, int x_offset, int y_offset);

/**
 * Calls the activity's `onUserMessage` on the calling thread. Returns 0 when that handled the command, else -1, as it
 * does for commands below ::KIV_ANDROID_COMMAND_USER.
 */
KIV_API int KIV_AndroidSendMessage(uint32_t command, int parameter);

KIV_END_DECLS

#endif
