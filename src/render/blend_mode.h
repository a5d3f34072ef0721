// The factors and operations of a blend mode, built-in or composed. Those of a composed one may be out of range.
#pragma once

#include "KIV_render.h"

KIV_BlendFactor KIV_BlendSrcColorFactor(KIV_BlendMode mode);
KIV_BlendFactor KIV_BlendDstColorFactor(KIV_BlendMode mode);
KIV_BlendOperation KIV_BlendColorOperation(KIV_BlendMode mode);
KIV_BlendFactor KIV_BlendSrcAlphaFactor(KIV_BlendMode mode);
KIV_BlendFactor KIV_BlendDstAlphaFactor(KIV_BlendMode mode);
KIV_BlendOperation KIV_BlendAlphaOperation(KIV_BlendMode mode);

namespace kiv::render {

bool supportsBlendMode(KIV_Renderer* renderer, KIV_BlendMode mode);

}  // namespace kiv::render
