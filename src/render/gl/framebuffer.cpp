/*
 * Switches drawing between the window and target textures, and reads pixels back. Textures of one
 * size share a framebuffer object, so choosing a target attaches its texture anew each time.
 * Reading goes through a tightly packed buffer of its own, which is then converted to the caller's
 * format and pitch.
 */
#include "render/gl/framebuffer.h"

#include <algorithm>

#include "base/support/checked.h"
#include "base/support/saturate.h"
#include "render/gl/texture.h"

namespace kiv::render::gl {
namespace {

// Swaps rows from both ends inward: of 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays.
void flipRows(uint8_t* rows, size_t pitch, size_t count) {
  for (size_t row = 0; row < count / 2; ++row) {
    std::swap_ranges(rows + row * pitch, rows + (row + 1) * pitch, rows + (count - 1 - row) * pitch);
  }
}

}  // namespace

int assignFramebuffer(RenderData& data, KIV_Texture* texture) {
  FramebufferEntry* entry = data.framebuffers.find(
      [&](const FramebufferEntry& each) { return each.w == texture->w && each.h == texture->h; });
  if (!entry) {
    // The entry is stored before GL makes the name, so running out of memory leaves no framebuffer
    // object without a record.
    if (!data.framebuffers.push({texture->w, texture->h, 0})) return outOfMemory();
    entry = &data.framebuffers.back();
    data.glGenFramebuffers(1, &entry->name);
  }
  dataOf(texture).fbo = entry->name;
  return 0;
}

int setRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture, const char* refusal) {
  if (!activateRenderer(renderer)) return failed();
  RenderData& data = dataOf(renderer);
  // Window and texture count rows from opposite ends, so the same rectangles need new boxes.
  data.state.invalidateView();
  data.glBindFramebuffer(GL_FRAMEBUFFER, texture ? dataOf(texture).fbo : data.window_framebuffer);
  if (!texture) return 0;
  const TextureData& image = dataOf(texture);
  data.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, image.texture_type, image.planes[0], 0);
  return data.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? 0 : fail("%s", refusal);
}

int renderReadPixels(KIV_Renderer* renderer, const KIV_Rect& rect, uint32_t format, void* pixels, int pitch) {
  if (!activateRenderer(renderer)) return failed();
  const std::optional<int> row_bytes = checkedMultiply<int>(rect.w, kRgba.bytes);
  if (!row_bytes) return outOfMemory();
  // GL does not write what lies outside the framebuffer.
  const auto rows = allocateZeroed<uint8_t>(static_cast<size_t>(*row_bytes) * rect.h);
  if (!rows) return outOfMemory();

  const KIV_Texture* target = renderer->target;
  int window_h = 0;
  if (!target) KIV_GL_GetDrawableSize(renderer->window, nullptr, &window_h);
  // In a window 480 high, a rectangle at y 10 with height 100 starts at GL row 370.
  const GLint y = target ? rect.y : saturate<GLint>(int64_t{window_h} - rect.y - rect.h);
  const RenderData& data = dataOf(renderer);
  // Rows then follow each other without padding, as flipRows and the conversion expect.
  data.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  data.glReadPixels(rect.x, y, rect.w, rect.h, GL_RGBA, GL_UNSIGNED_BYTE, rows.get());
  if (!target) flipRows(rows.get(), *row_bytes, rect.h);

  // Bytes from a target are taken to be in the texture's own format, those from the window in
  // ABGR8888.
  const uint32_t stored = target ? target->format : uint32_t{KIV_PIXELFORMAT_ABGR8888};
  return KIV_ConvertPixels(rect.w, rect.h, stored, rows.get(), *row_bytes, format, pixels, pitch);
}

}  // namespace kiv::render::gl
