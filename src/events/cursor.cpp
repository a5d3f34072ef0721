// The list of cursors, and which of them is shown.
#include <climits>
#include <cstdint>
#include <utility>

#include "base/support/bytes.h"
#include "base/support/failure.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "events/mouse_state.h"
#include "surface/surface.h"

using namespace kiv::events;

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kTransparent = 0;

struct Cursors {
  // Held across the hooks that take a cursor: a change of focus shows one from the platform's thread, and the
  // application must not free it meanwhile. Taken before the input lock.
  kiv::RecursiveMutex lock;
  // Newest first, chained through each cursor's next.
  KIV_Cursor* list = nullptr;
  KIV_Cursor* fallback = nullptr;  // The default cursor, which need not be on the list.
  KIV_Cursor* current = nullptr;
  bool shown = false;
};

constinit Cursors cursors;

// The link that points to the cursor, or else the null one at the end. The cursor itself is not read.
KIV_Cursor*& linkTo(const KIV_Cursor* cursor) {
  // Walking the links rather than the cursors lets unlist() take out the first cursor like any
  // other, by overwriting the link that led to it.
  KIV_Cursor** link = &cursors.list;
  while (*link && *link != cursor) link = &(*link)->next;
  return *link;
}

bool unlist(KIV_Cursor* cursor) {
  KIV_Cursor*& link = linkTo(cursor);
  if (!link) return false;
  link = link->next;
  return true;
}

KIV_Cursor* enlist(KIV_Cursor* cursor) {
  const kiv::ScopedLock lock(cursors.lock);
  // A null cursor passes through unlisted, so a creation hook's failure reaches the caller as
  // null.
  if (cursor) cursor->next = std::exchange(cursors.list, cursor);
  return cursor;
}

void release(KIV_Cursor* cursor) {
  if (mouse_record.FreeCursor) {
    mouse_record.FreeCursor(cursor);
  } else {
    KIV_free(cursor);
  }
}

// Leaves cursors.current alone: it only tells the platform what to draw, and null means draw
// nothing. Relative mode hides the cursor unless the settings keep it visible.
void show(KIV_Cursor* cursor) {
  const bool visible = cursors.shown && (!mouse_record.relative_mode || mouse_settings.relative_cursor_visible);
  if (mouse_record.ShowCursor) mouse_record.ShowCursor(visible ? cursor : nullptr);
}

// Reads one bit per pixel, highest bit first, with each row in whole bytes. The surface's width
// must be a multiple of 8, since eight pixels are written at each step. A data bit wins over a
// mask bit: data 0x80 with mask 0xC0 gives a black pixel, a white one and six transparent ones.
void paintBitmaps(const KIV_Surface& surface, const uint8_t* data, const uint8_t* mask) {
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; x += CHAR_BIT, ++data, ++mask) {
      for (int i = 0; i < CHAR_BIT; ++i) {
        const int bit = 0x80 >> i;
        kiv::storeLE(kiv::pixelAt(surface, x + i, y), *data & bit ? kBlack : *mask & bit ? kWhite : kTransparent);
      }
    }
  }
}

}  // namespace

void kiv::events::startCursors() {
  const ScopedLock lock(cursors.lock);
  cursors.list = cursors.fallback = cursors.current = nullptr;
  cursors.shown = true;
}

void kiv::events::stopCursors() {
  const ScopedLock lock(cursors.lock);
  KIV_ShowCursor(KIV_ENABLE);
  // The default must leave the list before the loop: KIV_FreeCursor() refuses to free it, so the
  // loop would never end. It is released last, because freeing the current cursor falls back to
  // it.
  unlist(cursors.fallback);
  while (cursors.list) KIV_FreeCursor(cursors.list);
  cursors.current = nullptr;
  if (cursors.fallback) release(std::exchange(cursors.fallback, nullptr));
}

void kiv::events::moveCursor() {
  if (!mouse_record.MoveCursor) return;
  const ScopedLock lock(cursors.lock);
  if (cursors.shown && !mouse_record.relative_mode && cursors.current) mouse_record.MoveCursor(cursors.current);
}

void KIV_SetDefaultCursorObject(KIV_Cursor* cursor) {
  const kiv::ScopedLock lock(cursors.lock);
  if (cursor == cursors.fallback) return;
  if (KIV_Cursor* previous = std::exchange(cursors.fallback, cursor)) {
    // Drops the pointer before its cursor is released below; the last line of this function then
    // makes the new default current. A current cursor other than the old default stays.
    if (cursors.current == previous) cursors.current = nullptr;
    unlist(previous);
    // A default without driver data goes straight to KIV_free(), past the platform's hook.
    if (previous->driver_data) {
      release(previous);
    } else {
      KIV_free(previous);
    }
  }
  if (!cursors.current) KIV_SetCursor(cursor);
}

void KIV_EnsureBlankDefaultCursor() {
  if (KIV_GetDefaultCursor()) return;
  const kiv::SurfacePtr surface = kiv::makeSurface(1, 1, KIV_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  kiv::storeLE(surface->pixels, kTransparent);
  // The new cursor is on the list as well as being the default, which is why replacing or stopping
  // has to unlist the default.
  KIV_SetDefaultCursorObject(KIV_CreateColorCursor(surface.get(), 0, 0));
}

KIV_Cursor* KIV_CreateCursor(const uint8_t* data, const uint8_t* mask, int w, int h, int hot_x, int hot_y) {
  constexpr int kPadding = CHAR_BIT - 1;
  if (!data) return kiv::invalidParameter("data");
  if (!mask) return kiv::invalidParameter("mask");
  // Keeps the rounding below from overflowing.
  if (w > INT_MAX - kPadding) return kiv::invalidParameter("w");

  // Rounds the width up to whole bytes, as the bitmaps' rows are: 10 becomes 17 & ~7, which is 16.
  const kiv::SurfacePtr surface = kiv::makeSurface((w + kPadding) & ~kPadding, h, KIV_PIXELFORMAT_ARGB8888);
  if (!surface) return kiv::failed();
  paintBitmaps(*surface, data, mask);
  return KIV_CreateColorCursor(surface.get(), hot_x, hot_y);
}

KIV_Cursor* KIV_CreateColorCursor(KIV_Surface* surface, int hot_x, int hot_y) {
  if (!surface) return kiv::invalidParameter("surface");
  if (hot_x < 0 || hot_y < 0 || hot_x >= surface->w || hot_y >= surface->h) {
    return kiv::fail("Cursor hot spot doesn't lie within cursor");
  }

  // Owns the converted copy until the function returns, so the surface stays valid while the
  // creation hook reads it.
  kiv::SurfacePtr converted;
  if (surface->format->format != KIV_PIXELFORMAT_ARGB8888) {
    converted.reset(KIV_ConvertSurfaceFormat(surface, KIV_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return kiv::failed();
    surface = converted.get();
  }
  if (mouse_record.CreateCursor) return enlist(mouse_record.CreateCursor(surface, hot_x, hot_y));

  // Without a creation hook the caller still gets a cursor, listed so that KIV_SetCursor() accepts
  // it.
  auto blank = kiv::make<KIV_Cursor>();
  if (!blank) return kiv::outOfMemory();
  return enlist(blank.release());
}

KIV_Cursor* KIV_CreateSystemCursor(KIV_SystemCursor id) {
  if (!mouse_record.CreateSystemCursor) return kiv::fail("CreateSystemCursor is not currently supported");
  return enlist(mouse_record.CreateSystemCursor(id));
}

void KIV_SetCursor(KIV_Cursor* cursor) {
  const kiv::ScopedLock lock(cursors.lock);
  if (cursor == cursors.current) return;
  // Null asks for a redraw, not for no cursor: the current one if a window has the mouse,
  // otherwise the default. Any other cursor must be the default or on the list.
  if (!cursor) {
    show(KIV_GetMouseFocus() ? cursors.current : cursors.fallback);
  } else if (cursor == cursors.fallback || linkTo(cursor)) {
    cursors.current = cursor;
    show(cursor);
  } else {
    kiv::fail("Cursor not associated with the current mouse");
  }
}

KIV_Cursor* KIV_GetCursor() {
  const kiv::ScopedLock lock(cursors.lock);
  return cursors.current;
}

KIV_Cursor* KIV_GetDefaultCursor() {
  const kiv::ScopedLock lock(cursors.lock);
  return cursors.fallback;
}

void KIV_FreeCursor(KIV_Cursor* cursor) {
  const kiv::ScopedLock lock(cursors.lock);
  if (!cursor || cursor == cursors.fallback) return;
  if (cursor == cursors.current) {
    // The default takes over before the release, so neither the platform nor this record is left
    // with a freed cursor.
    cursors.current = cursors.fallback;
    show(cursors.fallback);
  }
  if (unlist(cursor)) release(cursor);
}

int KIV_ShowCursor(int toggle) {
  const kiv::ScopedLock lock(cursors.lock);
  const bool was_shown = cursors.shown;
  // A negative toggle only asks. Otherwise a real change redraws through KIV_SetCursor(), and the
  // result is the state before the call.
  if (toggle >= 0 && (toggle > 0) != was_shown) {
    cursors.shown = !was_shown;
    KIV_SetCursor(nullptr);
  }
  return was_shown;
}
