/**
 * @file
 * The platform's own objects behind a window.
 */
#ifndef KIV_SYSWM_H
#define KIV_SYSWM_H

#include "KIV_types.h"
#include "KIV_version.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** The window systems that KIV_SysWMinfo::subsystem names. */
enum {
  KIV_SYSWM_UNKNOWN = 0, /**< Nothing was filled in. */
  KIV_SYSWM_ANDROID = 9  /**< The `android` member counts. */
};

/** What stands behind a window on Android. Both belong to the library and go away with the activity's surface. */
typedef struct KIV_SysWMAndroid {
  struct ANativeWindow* window; /**< The native window, or NULL. */
  void* surface;                /**< The `EGLSurface`, or NULL. */
} KIV_SysWMAndroid;

/** The part of ::KIV_SysWMinfo that depends on the window system. */
typedef union KIV_SysWMPlatform {
  KIV_SysWMAndroid android; /**< For ::KIV_SYSWM_ANDROID. */
  uint8_t reserved[64];     /**< Fixes the size. */
} KIV_SysWMPlatform;

/** The answer of KIV_GetWindowWMInfo(). */
typedef struct KIV_SysWMinfo {
  KIV_Version version;    /**< Set by the caller to the version that it was compiled with. */
  uint32_t subsystem;     /**< A `KIV_SYSWM_` value. */
  KIV_SysWMPlatform info; /**< The window system's objects. */
} KIV_SysWMinfo;

/**
 * Fills `info`, whose version the caller has set. Returns false on failure or when the driver has nothing to tell.
 * Call it from the application's thread.
 */
KIV_API KIV_Bool KIV_GetWindowWMInfo(KIV_Window* window, KIV_SysWMinfo* info);

KIV_END_DECLS

#endif
