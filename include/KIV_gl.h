/**
 * @file
 * OpenGL: the library, attributes, contexts and buffer swaps.
 *
 * These functions need video to be running. Each thread has its own current window and context: a thread may make a
 * context current, ask what is current, look up entry points and swap. The rest belongs to the application's thread.
 */
#ifndef KIV_GL_H
#define KIV_GL_H

#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** A GL context. */
typedef void* KIV_GLContext;

/** A property of the GL surfaces and contexts to come: one of the `KIV_GLATTRIBUTE_` values. */
typedef int32_t KIV_GLAttribute;

/** The values of ::KIV_GLAttribute. Sizes are the least number of bits wanted. */
enum {
  KIV_GLATTRIBUTE_RED_SIZE = 0,                    /**< 3 by default. */
  KIV_GLATTRIBUTE_GREEN_SIZE = 1,                  /**< 3 by default. */
  KIV_GLATTRIBUTE_BLUE_SIZE = 2,                   /**< 2 by default. */
  KIV_GLATTRIBUTE_ALPHA_SIZE = 3,                  /**< 0 by default. */
  KIV_GLATTRIBUTE_BUFFER_SIZE = 4,                 /**< All colour channels together; 0 by default. */
  KIV_GLATTRIBUTE_DOUBLE_BUFFER = 5,               /**< 1 by default. */
  KIV_GLATTRIBUTE_DEPTH_SIZE = 6,                  /**< 16 by default. */
  KIV_GLATTRIBUTE_STENCIL_SIZE = 7,                /**< 0 by default. */
  KIV_GLATTRIBUTE_ACCUM_RED_SIZE = 8,              /**< Always reads as 0. */
  KIV_GLATTRIBUTE_ACCUM_GREEN_SIZE = 9,            /**< Always reads as 0. */
  KIV_GLATTRIBUTE_ACCUM_BLUE_SIZE = 10,            /**< Always reads as 0. */
  KIV_GLATTRIBUTE_ACCUM_ALPHA_SIZE = 11,           /**< Always reads as 0. */
  KIV_GLATTRIBUTE_STEREO = 12,                     /**< Always reads as 0. */
  KIV_GLATTRIBUTE_MULTISAMPLE_BUFFERS = 13,        /**< 0 by default. */
  KIV_GLATTRIBUTE_MULTISAMPLE_SAMPLES = 14,        /**< 0 by default. */
  KIV_GLATTRIBUTE_ACCELERATED_VISUAL = 15,         /**< No preference by default, which reads as 1. */
  KIV_GLATTRIBUTE_RETAINED_BACKING = 16,           /**< 1 by default. */
  KIV_GLATTRIBUTE_MAJOR_VERSION = 17,              /**< 2 by default. */
  KIV_GLATTRIBUTE_MINOR_VERSION = 18,              /**< 0 by default. */
  KIV_GLATTRIBUTE_ES_PROFILE = 19,                 /**< Whether the profile is ES; 0 clears the profile. */
  KIV_GLATTRIBUTE_CONTEXT_FLAGS = 20,              /**< Four bits, those of EGL_KHR_create_context; 0 by default. */
  KIV_GLATTRIBUTE_PROFILE_MASK = 21,               /**< A `KIV_GLPROFILE_` value or 0; ES by default. */
  KIV_GLATTRIBUTE_SHARE_WITH_CURRENT_CONTEXT = 22, /**< 0 by default. */
  KIV_GLATTRIBUTE_FRAMEBUFFER_SRGB_CAPABLE = 23,   /**< 0 by default. */
  KIV_GLATTRIBUTE_RELEASE_BEHAVIOR = 24,           /**< 1 by default. */
  KIV_GLATTRIBUTE_RESET_NOTIFICATION = 25,         /**< 0 by default; cannot be read. */
  KIV_GLATTRIBUTE_NO_ERROR = 26,                   /**< 0 by default. */
  KIV_GLATTRIBUTE_FLOAT_BUFFERS = 27               /**< 0 by default; cannot be read. */
};

/** The values of ::KIV_GLATTRIBUTE_PROFILE_MASK. */
enum {
  KIV_GLPROFILE_CORE = 1,          /**< Desktop OpenGL, core profile. */
  KIV_GLPROFILE_COMPATIBILITY = 2, /**< Desktop OpenGL, compatibility profile. */
  KIV_GLPROFILE_ES = 4             /**< OpenGL ES. */
};

/** A bit of ::KIV_GLATTRIBUTE_CONTEXT_FLAGS. */
enum {
  KIV_GLCONTEXTFLAG_DEBUG = 1 /**< A debug context; dropped where EGL cannot make one. */
};

/**
 * Loads GL, from the EGL library at `path` or the default one for NULL, or counts one more user of what is loaded; a
 * different path is then refused. OpenGL windows do this for themselves. Returns 0, or a negative value on failure.
 */
KIV_API int KIV_GL_LoadLibrary(const char* path);

/** Undoes one KIV_GL_LoadLibrary(); the last user unloads the library. */
KIV_API void KIV_GL_UnloadLibrary(void);

/** Returns a GL entry point, valid while the library is loaded, or NULL on failure. */
KIV_API void* KIV_GL_GetProcAddress(const char* name);

/**
 * Tells whether the current context has an extension; false without a context. An environment variable of the
 * extension's name whose value begins with "0" hides it.
 */
KIV_API KIV_Bool KIV_GL_ExtensionSupported(const char* name);

/** Gives every attribute its default value. */
KIV_API void KIV_GL_ResetAttributes(void);

/** Sets an attribute for the windows and contexts created from now on. Returns 0, or -1 on failure. */
KIV_API int KIV_GL_SetAttribute(KIV_GLAttribute attribute, int value);

/**
 * Stores an attribute's value. Colour, depth, stencil and multisample sizes and the release behaviour are asked of the
 * current context; the others are the values set. Returns 0, or -1 on failure.
 */
KIV_API int KIV_GL_GetAttribute(KIV_GLAttribute attribute, int* value);

/**
 * Creates a context for an OpenGL window and makes both current. Returns NULL on failure. Release it with
 * KIV_GL_DeleteContext().
 */
KIV_API KIV_GLContext KIV_GL_CreateContext(KIV_Window* window);

/**
 * Makes a window and a context current on the calling thread; a NULL context releases what is current. Returns 0, or a
 * negative value on failure.
 */
KIV_API int KIV_GL_MakeCurrent(KIV_Window* window, KIV_GLContext context);

/** Returns the calling thread's current window, or NULL. */
KIV_API KIV_Window* KIV_GL_GetCurrentWindow(void);

/** Returns the calling thread's current context, or NULL. */
KIV_API KIV_GLContext KIV_GL_GetCurrentContext(void);

/** Deletes a context, releasing it first when it is the calling thread's. NULL is ignored. */
KIV_API void KIV_GL_DeleteContext(KIV_GLContext context);

/** Stores the size in pixels of what GL draws to in a window. Each pointer may be NULL. */
KIV_API void KIV_GL_GetDrawableSize(KIV_Window* window, int* w, int* h);

/** Sets how many refreshes a swap of the current context waits for. Returns 0, or -1 on failure. */
KIV_API int KIV_GL_SetSwapInterval(int interval);

/** Returns the swap interval last set; 0 when none was or no context is current. */
KIV_API int KIV_GL_GetSwapInterval(void);

/** Presents what was drawn in the calling thread's current window; sets the error text for any other window. */
KIV_API void KIV_GL_SwapWindow(KIV_Window* window);

KIV_END_DECLS

#endif
