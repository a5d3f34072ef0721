/**
 * @file
 * Windows: geometry, state, fullscreen, grabs, gamma and the window surface.
 *
 * A function that takes a window fails, with the error text set, when video is not running or the window is not a live
 * one; sizes then read as 0. Passing a destroyed window is safe. Call these functions from the application's thread.
 */
#ifndef KIV_WINDOW_H
#define KIV_WINDOW_H

#include "KIV_display.h"
#include "KIV_rect.h"
#include "KIV_surface.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A window. */
typedef struct KIV_Window KIV_Window;

/** What a window is and what state it is in: a set of `KIV_WINDOW_` bits. */
typedef uint32_t KIV_WindowFlags;

/** The bits of ::KIV_WindowFlags. */
enum {
  KIV_WINDOW_FULLSCREEN = 0x1,            /**< Holds its display, in a mode of its own. */
  KIV_WINDOW_OPENGL = 0x2,                /**< Usable with a GL context. */
  KIV_WINDOW_SHOWN = 0x4,                 /**< Visible. */
  KIV_WINDOW_HIDDEN = 0x8,                /**< Not visible. */
  KIV_WINDOW_BORDERLESS = 0x10,           /**< Without decoration. */
  KIV_WINDOW_RESIZABLE = 0x20,            /**< The user may resize it. */
  KIV_WINDOW_MINIMIZED = 0x40,            /**< Minimised. */
  KIV_WINDOW_MAXIMIZED = 0x80,            /**< Maximised. */
  KIV_WINDOW_MOUSE_GRABBED = 0x100,       /**< Confines the mouse while it has input focus. */
  KIV_WINDOW_INPUT_FOCUS = 0x200,         /**< Receives the keyboard. */
  KIV_WINDOW_MOUSE_FOCUS = 0x400,         /**< Has the pointer. */
  KIV_WINDOW_FOREIGN = 0x800,             /**< Made by KIV_CreateWindowFrom(). */
  KIV_WINDOW_FULLSCREEN_DESKTOP = 0x1001, /**< Holds its display, in the desktop's mode. */
  KIV_WINDOW_HIGH_DPI = 0x2000,           /**< May have more pixels than screen coordinates. */
  KIV_WINDOW_MOUSE_CAPTURE = 0x4000,      /**< Has captured the mouse. */
  KIV_WINDOW_ALWAYS_ON_TOP = 0x8000,      /**< Stays above other windows. */
  KIV_WINDOW_KIND_0 = 0x10000,            /**< A kind that the driver may interpret; combines with the others. */
  KIV_WINDOW_KIND_1 = 0x20000,            /**< A kind that the driver may interpret; excludes kinds 2 and 3. */
  KIV_WINDOW_KIND_2 = 0x40000,            /**< A kind that the driver may interpret; excludes kinds 1 and 3. */
  KIV_WINDOW_KIND_3 = 0x80000,            /**< A kind that the driver may interpret; excludes kinds 1 and 2. */
  KIV_WINDOW_KEYBOARD_GRABBED = 0x100000, /**< Takes the system's shortcuts while it has input focus. */
  KIV_WINDOW_VULKAN = 0x10000000,         /**< Usable with a Vulkan surface. */
  KIV_WINDOW_METAL = 0x20000000           /**< Usable with a Metal view. */
};

/** A coordinate that is left to the library. Add a display index to name a display. */
#define KIV_POS_UNDEFINED 0x1FFF0000

/** A coordinate that centres the window. Add a display index to name a display. */
#define KIV_POS_CENTERED 0x2FFF0000

/** Tells the driver what role the point `area` of a window plays; the result's meaning is the driver's. */
typedef int (*KIV_HitTest)(KIV_Window* window, const KIV_Point* area, void* data);

/**
 * Creates a window, starting video if need be. The size is clamped to 1..16384. At most one of the OpenGL, Vulkan and
 * Metal flags may be given; with none, the window is an OpenGL one where the driver can make those, unless the hint
 * "KIV_VIDEO_EXTERNAL_CONTEXT" is on. Returns NULL on failure. The window lives until KIV_DestroyWindow() or until
 * video stops.
 */
KIV_API KIV_Window* KIV_CreateWindow(const char* title, int x, int y, int w, int h, KIV_WindowFlags flags);

/** Wraps a native window. Returns NULL on failure or when the driver cannot do that. */
KIV_API KIV_Window* KIV_CreateWindowFrom(const void* native);

/** Destroys a window and its surface. */
KIV_API void KIV_DestroyWindow(KIV_Window* window);

/** Returns the id by which events name a window, or 0 on failure. Ids start at 1 with every video start. */
KIV_API uint32_t KIV_GetWindowID(KIV_Window* window);

/** Returns the window that has an id, or NULL, without an error text, when there is none. */
KIV_API KIV_Window* KIV_GetWindowFromID(uint32_t id);

/** Returns a window's flags, or 0 on failure. */
KIV_API KIV_WindowFlags KIV_GetWindowFlags(KIV_Window* window);

/** Gives a window a copy of a UTF-8 title; NULL means the empty text. */
KIV_API void KIV_SetWindowTitle(KIV_Window* window, const char* title);

/** Returns a window's title, which lives until it is next set; the empty text when there is none or on failure. */
KIV_API const char* KIV_GetWindowTitle(KIV_Window* window);

/** Gives a window a copy of an icon; NULL changes nothing. */
KIV_API void KIV_SetWindowIcon(KIV_Window* window, KIV_Surface* icon);

/**
 * Hangs a pointer on a window under a non-empty name, or removes the name when `data` is NULL. Names that begin with
 * "_KIV_" are the library's. Returns the pointer that was there; NULL when there was none or on failure.
 */
KIV_API void* KIV_SetWindowData(KIV_Window* window, const char* name, void* data);

/** Returns the pointer that a window holds under a name; NULL when there is none or on failure. */
KIV_API void* KIV_GetWindowData(KIV_Window* window, const char* name);

/**
 * Moves a window; ::KIV_POS_CENTERED centres a coordinate and ::KIV_POS_UNDEFINED keeps it. For a fullscreen window
 * this sets the position that it returns to.
 */
KIV_API void KIV_SetWindowPosition(KIV_Window* window, int x, int y);

/** Stores a window's position, which for a fullscreen window is its display's. Each pointer may be NULL. */
KIV_API void KIV_GetWindowPosition(KIV_Window* window, int* x, int* y);

/**
 * Resizes a window, within its minimum and maximum size; both values must be above 0. For a fullscreen window this
 * sets the size that it returns to.
 */
KIV_API void KIV_SetWindowSize(KIV_Window* window, int w, int h);

/** Stores a window's size in screen coordinates. Each pointer may be NULL. */
KIV_API void KIV_GetWindowSize(KIV_Window* window, int* w, int* h);

/** Stores a window's size in pixels. Each pointer may be NULL. */
KIV_API void KIV_GetWindowSizeInPixels(KIV_Window* window, int* w, int* h);

/**
 * Stores the widths of a window's decoration. Each pointer may be NULL. Returns 0, or -1, with the widths zeroed, on
 * failure or when the driver cannot tell.
 */
KIV_API int KIV_GetWindowBordersSize(KIV_Window* window, int* top, int* left, int* bottom, int* right);

/** Sets a window's smallest size and grows the window to it. Values below 1 or above the maximum are refused. */
KIV_API void KIV_SetWindowMinimumSize(KIV_Window* window, int min_w, int min_h);

/** Sets a window's largest size and shrinks the window to it. Values below 1 or below the minimum are refused. */
KIV_API void KIV_SetWindowMaximumSize(KIV_Window* window, int max_w, int max_h);

/** Stores a window's smallest size, 0 where it has none. Each pointer may be NULL. */
KIV_API void KIV_GetWindowMinimumSize(KIV_Window* window, int* w, int* h);

/** Stores a window's largest size, 0 where it has none. Each pointer may be NULL. */
KIV_API void KIV_GetWindowMaximumSize(KIV_Window* window, int* w, int* h);

/** Shows a window. */
KIV_API void KIV_ShowWindow(KIV_Window* window);

/** Hides a window; a fullscreen one gives up its display until it is shown again. */
KIV_API void KIV_HideWindow(KIV_Window* window);

/** Raises a shown window above the others, where the driver can. */
KIV_API void KIV_RaiseWindow(KIV_Window* window);

/** Maximises a window, where the driver can. */
KIV_API void KIV_MaximizeWindow(KIV_Window* window);

/** Minimises a window, where the driver can. */
KIV_API void KIV_MinimizeWindow(KIV_Window* window);

/** Restores a minimised or maximised window, where the driver can. */
KIV_API void KIV_RestoreWindow(KIV_Window* window);

/** Adds or removes the decoration of a window that is not fullscreen, where the driver can. */
KIV_API void KIV_SetWindowBordered(KIV_Window* window, KIV_Bool bordered);

/** Lets the user resize a window that is not fullscreen, or forbids it, where the driver can. */
KIV_API void KIV_SetWindowResizable(KIV_Window* window, KIV_Bool resizable);

/** Keeps a window that is not fullscreen above the others, or stops that, where the driver can. */
KIV_API void KIV_SetWindowAlwaysOnTop(KIV_Window* window, KIV_Bool on_top);

/** Sets a window's opacity, clamped to 0..1. Returns 0, or a negative value on failure or when the driver cannot. */
KIV_API int KIV_SetWindowOpacity(KIV_Window* window, float opacity);

/** Stores a window's opacity, unless `opacity` is NULL. Returns 0, or -1 on failure. */
KIV_API int KIV_GetWindowOpacity(KIV_Window* window, float* opacity);

/**
 * Sets all three gamma ramps from a gamma value that is not negative (0 is black, 1 normal). Returns 0, or a negative
 * value on failure or when the driver cannot.
 */
KIV_API int KIV_SetWindowBrightness(KIV_Window* window, float brightness);

/** Returns the brightness last set; 1 when none was or on failure. */
KIV_API float KIV_GetWindowBrightness(KIV_Window* window);

/**
 * Sets the ramps, of 256 values each, that apply while a window has input focus; NULL keeps a ramp. Returns 0, or a
 * negative value on failure or when the driver cannot.
 */
KIV_API int KIV_SetWindowGammaRamp(KIV_Window* window, const uint16_t* red, const uint16_t* green,
                                   const uint16_t* blue);

/** Stores a window's ramps, of 256 values each; each pointer may be NULL. Returns 0, or -1 on failure. */
KIV_API int KIV_GetWindowGammaRamp(KIV_Window* window, uint16_t* red, uint16_t* green, uint16_t* blue);

/** Makes a window modal for another. Returns 0, or a negative value on failure or when the driver cannot. */
KIV_API int KIV_SetWindowModalFor(KIV_Window* window, KIV_Window* parent);

/** Asks for input focus. Returns 0, or a negative value on failure or when the driver cannot. */
KIV_API int KIV_SetWindowInputFocus(KIV_Window* window);

/**
 * Asks for the user's attention; the meaning of `operation` is the driver's. Returns 0, or a negative value on failure
 * or when the driver cannot.
 */
KIV_API int KIV_FlashWindow(KIV_Window* window, int operation);

/** Sets a window's hit test, or removes it with NULL. Returns 0, or -1 on failure or when the driver has none. */
KIV_API int KIV_SetWindowHitTest(KIV_Window* window, KIV_HitTest callback, void* data);

/** Returns the index of the display that holds a window's centre or lies nearest to it, or -1 on failure. */
KIV_API int KIV_GetWindowDisplayIndex(KIV_Window* window);

/**
 * Sets the mode that a window asks for in fullscreen; NULL means its own size in the desktop's format. A window that
 * holds its display switches at once. Returns 0, or -1 on failure; when only the switch failed, the request is kept.
 */
KIV_API int KIV_SetWindowDisplayMode(KIV_Window* window, const KIV_DisplayMode* mode);

/** Stores the mode that a window gets in fullscreen. Returns 0, or -1 on failure or when no mode is large enough. */
KIV_API int KIV_GetWindowDisplayMode(KIV_Window* window, KIV_DisplayMode* mode);

/** Returns the pixel format of a window's display, or `KIV_PIXELFORMAT_UNKNOWN` on failure. */
KIV_API uint32_t KIV_GetWindowPixelFormat(KIV_Window* window);

/**
 * Returns the ICC profile of a window's display, to be freed with KIV_free(), and stores its size. Returns NULL on
 * failure or when the driver has none.
 */
KIV_API void* KIV_GetWindowICCProfile(KIV_Window* window, size_t* size);

/**
 * Takes a window into or out of fullscreen; `flags` is ::KIV_WINDOW_FULLSCREEN, ::KIV_WINDOW_FULLSCREEN_DESKTOP or 0.
 * A window for which no mode is large enough keeps the flag without taking the display. Returns 0, or -1 on failure.
 */
KIV_API int KIV_SetWindowFullscreen(KIV_Window* window, KIV_WindowFlags flags);

/** Sets the mouse grab, and the keyboard grab too when the hint "KIV_GRAB_KEYBOARD" is on. */
KIV_API void KIV_SetWindowGrab(KIV_Window* window, KIV_Bool grabbed);

/** Confines the mouse to a window whenever that has input focus, or releases it. One window grabs at a time. */
KIV_API void KIV_SetWindowMouseGrab(KIV_Window* window, KIV_Bool grabbed);

/** Gives a window the system's shortcuts whenever it has input focus, or releases them. One window grabs at a time. */
KIV_API void KIV_SetWindowKeyboardGrab(KIV_Window* window, KIV_Bool grabbed);

/** Tells whether a window holds the mouse or the keyboard now; false on failure. */
KIV_API KIV_Bool KIV_GetWindowGrab(KIV_Window* window);

/** Tells whether a window holds the mouse now; false on failure. */
KIV_API KIV_Bool KIV_GetWindowMouseGrab(KIV_Window* window);

/** Tells whether a window holds the keyboard now; false on failure. */
KIV_API KIV_Bool KIV_GetWindowKeyboardGrab(KIV_Window* window);

/** Returns the window that holds the mouse or the keyboard, or NULL when none does. */
KIV_API KIV_Window* KIV_GetGrabbedWindow(void);

/** Confines the pointer to a rectangle of a window, or frees it with NULL. Returns 0, or -1 on failure. */
KIV_API int KIV_SetWindowMouseRect(KIV_Window* window, const KIV_Rect* rect);

/** Returns the rectangle that confines the pointer, which belongs to the window; NULL when none does or on failure. */
KIV_API const KIV_Rect* KIV_GetWindowMouseRect(KIV_Window* window);

/**
 * Returns a surface of the window's size to draw on, or NULL on failure. It belongs to the window, so
 * KIV_FreeSurface() leaves it alone. After a resize, ask again: that frees the old surface.
 */
KIV_API KIV_Surface* KIV_GetWindowSurface(KIV_Window* window);

/** Presents the whole window surface. Returns 0, or -1 on failure, as when the window was resized since. */
KIV_API int KIV_UpdateWindowSurface(KIV_Window* window);

/** Presents at least the given parts of the window surface. Returns 0, or -1 on failure. */
KIV_API int KIV_UpdateWindowSurfaceRects(KIV_Window* window, const KIV_Rect* rects, int count);

/** Tells whether a window holds a surface, even an outdated one; false on failure. */
KIV_API KIV_Bool KIV_HasWindowSurface(KIV_Window* window);

/** Frees a window's surface and what stands behind it. Returns 0, or -1 on failure. */
KIV_API int KIV_DestroyWindowSurface(KIV_Window* window);

KIV_END_DECLS

#endif
