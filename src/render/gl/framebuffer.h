// What is drawn into, the window or a texture: choosing it and reading it back. All results are 0 or -1.
#pragma once

#include "render/gl/context.h"

namespace kiv::render::gl {

// Gives a target texture the framebuffer object of its size. The context is active.
int assignFramebuffer(RenderData& data, KIV_Texture* texture);

// The operation SetRenderTarget, with the error text for a texture that GL cannot draw into.
int setRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture, const char* refusal);

// An operation as it stands.
int renderReadPixels(KIV_Renderer* renderer, const KIV_Rect& rect, uint32_t format, void* pixels, int pitch);

}  // namespace kiv::render::gl
