/**
 * @file
 * Video drivers, the screen saver and lifecycle notifications; includes displays, windows and GL.
 *
 * Call these functions from the application's thread.
 *
 * The window events that these functions and those of KIV_render.h post reach the event watchers on the calling
 * thread, in the middle of the call. Besides the KIV_WINDOWEVENT_CLOSE that KIV_EventFilter speaks of, a watcher may
 * answer the KIV_WINDOWEVENT_SHOWN and KIV_WINDOWEVENT_HIDDEN that such a call posts by destroying that window, or by
 * stopping video with KIV_VideoQuit() or KIV_Quit(): the call then leaves the window alone and returns, a call that
 * creates a window or a renderer with NULL. Other window events, those of a pump among them, must not be answered so.
 */
#ifndef KIV_VIDEO_H
#define KIV_VIDEO_H

#include "KIV_display.h"
#include "KIV_gl.h"
#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** Returns the number of video drivers built in. Works without video. */
KIV_API int KIV_GetNumVideoDrivers(void);

/** Returns a driver's name, a constant, or NULL for an index out of range. Works without video. */
KIV_API const char* KIV_GetVideoDriver(int index);

/**
 * Starts video, stopping it first if it runs. `driver_name` is a comma-separated list of drivers to try; NULL stands
 * for the hint "KIV_VIDEODRIVER", and without either the first driver that is available is taken. KIV_Init() calls
 * this. Returns 0, or -1 on failure.
 */
KIV_API int KIV_VideoInit(const char* driver_name);

/**
 * Stops video, if it runs, and destroys every window. A watcher of the windows' last events that this posts may call
 * it again, which does nothing; a start of video there fails.
 */
KIV_API void KIV_VideoQuit(void);

/** Returns the running driver's name, a constant, or NULL when video is not running. */
KIV_API const char* KIV_GetCurrentVideoDriver(void);

/** Keeps the screen on. Video starts that way unless the hint "KIV_VIDEO_ALLOW_SCREENSAVER" is on. */
KIV_API void KIV_DisableScreenSaver(void);

/** Lets the screen go dark. */
KIV_API void KIV_EnableScreenSaver(void);

/** Tells whether the screen may go dark; true when video is not running. */
KIV_API KIV_Bool KIV_IsScreenSaverEnabled(void);

/** Posts `KIV_APP_TERMINATING`. */
KIV_API void KIV_OnApplicationWillTerminate(void);

/** Posts `KIV_APP_LOWMEMORY`. */
KIV_API void KIV_OnApplicationDidReceiveMemoryWarning(void);

/**
 * Reports every window as unfocused and minimised, then posts `KIV_APP_WILLENTERBACKGROUND`. A watcher of those window
 * events may destroy windows or stop video; the windows left are still reported.
 */
KIV_API void KIV_OnApplicationWillResignActive(void);

/** Posts `KIV_APP_DIDENTERBACKGROUND`. */
KIV_API void KIV_OnApplicationDidEnterBackground(void);

/** Posts `KIV_APP_WILLENTERFOREGROUND`. */
KIV_API void KIV_OnApplicationWillEnterForeground(void);

/**
 * Posts `KIV_APP_DIDENTERFOREGROUND`, then reports every window as focused and restored. A watcher of those window
 * events may destroy windows or stop video; the windows left are still reported.
 */
KIV_API void KIV_OnApplicationDidBecomeActive(void);

KIV_END_DECLS

#endif
