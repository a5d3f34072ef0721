// Blend modes in the terms of GL, as far as the functions at hand allow.
#pragma once

#include "KIV_render.h"
#include "render/gl/functions.h"

namespace kiv::render::gl {

// An operation as it stands.
bool supportsBlendMode(KIV_Renderer* renderer, KIV_BlendMode mode);

void setBlendMode(const Functions& gl, KIV_BlendMode mode);

}  // namespace kiv::render::gl
