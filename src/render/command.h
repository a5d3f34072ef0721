// One entry of a renderer's command queue.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_render.h"

enum class KIV_RenderCommandKind : uint32_t {
  kNoOp,  // What remains of a command that the driver failed to queue.
  kSetViewport,
  kSetClipRect,
  kSetDrawColor,
  kClear,
  kDrawPoints,
  kDrawLines,
  kFillRects,
  kCopy,
  kCopyEx,
  kGeometry,
};

// Each `first` is a byte offset into the vertex pool, which moves when it grows. It is 0 until the driver sets it.
struct KIV_RenderCommand {
  struct Viewport {
    size_t first;
    KIV_Rect rect;  // In output pixels.
  };
  struct Clip {
    bool enabled;
    KIV_Rect rect;  // In output pixels, from the viewport's corner.
  };
  struct Color {
    size_t first;
    KIV_Color color;
  };
  struct Draw {
    size_t first;
    size_t count;         // Of vertices or items, as the driver likes.
    KIV_Color color;      // With a texture, its modulation.
    KIV_BlendMode blend;  // With a texture, the texture's.
    KIV_Texture* texture;
  };

  KIV_RenderCommandKind kind;
  union {
    Viewport viewport;
    Clip clip;
    Color color;  // Of kSetDrawColor and kClear.
    Draw draw;    // Of kDrawPoints and all kinds after it.
  };
  KIV_RenderCommand* next;
};
