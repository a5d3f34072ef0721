/*
 * Translates a blend mode into GL factors and operations, one equation for color and one for
 * alpha. The support check and the setter build the same pair from the same tables. The check
 * holds that pair against the entry points that were found; the setter uses the separate calls
 * where it can and otherwise the joint ones, which apply the color equation to alpha too. The
 * setter validates nothing, so a mode has to pass the check first.
 */
#include "render/gl/blend.h"

#include <GLES2/gl2ext.h>

#include <span>

#include "render/blend_mode.h"
#include "render/gl/context.h"

namespace kiv::render::gl {
namespace {

// In the order of KIV_BlendFactor and KIV_BlendOperation, which count from 1.
constexpr GLenum kFactors[] = {GL_ZERO,      GL_ONE,                  //
                               GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,  //
                               GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,  //
                               GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,  //
                               GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
constexpr GLenum kOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT};

// Code 1 gives the first entry and code 10 the last factor, while 0 or 11 gives GL_INVALID_ENUM.
// GL_ZERO could not mark a miss, because it is itself a factor.
GLenum lookUp(std::span<const GLenum> table, size_t code) {
  return code >= 1 && code <= table.size() ? table[code - 1] : GL_INVALID_ENUM;
}

struct Equation {
  GLenum source;
  GLenum destination;
  GLenum operation;

  bool isValid() const {
    return source != GL_INVALID_ENUM && destination != GL_INVALID_ENUM && operation != GL_INVALID_ENUM;
  }
};

Equation colorEquation(KIV_BlendMode mode) {
  return {lookUp(kFactors, KIV_BlendSrcColorFactor(mode)), lookUp(kFactors, KIV_BlendDstColorFactor(mode)),
          lookUp(kOperations, KIV_BlendColorOperation(mode))};
}

Equation alphaEquation(KIV_BlendMode mode) {
  return {lookUp(kFactors, KIV_BlendSrcAlphaFactor(mode)), lookUp(kFactors, KIV_BlendDstAlphaFactor(mode)),
          lookUp(kOperations, KIV_BlendAlphaOperation(mode))};
}

}  // namespace

bool supportsBlendMode(KIV_Renderer* renderer, KIV_BlendMode mode) {
  const RenderData& data = dataOf(renderer);
  const Equation color = colorEquation(mode);
  const Equation alpha = alphaEquation(mode);
  if (!color.isValid() || !alpha.isValid()) return false;
  if ((color.source != alpha.source || color.destination != alpha.destination) && !data.glBlendFuncSeparate) {
    return false;
  }
  if (color.operation != alpha.operation && !data.glBlendEquationSeparate) return false;
  // Addition is GL's initial equation, so a mode that adds in both parts needs no equation
  // function.
  if (color.operation != GL_FUNC_ADD && !data.glBlendEquation) return false;
  return data.has_blend_minmax || (color.operation != GL_MIN_EXT && color.operation != GL_MAX_EXT);
}

void setBlendMode(const Functions& gl, KIV_BlendMode mode) {
  gl.setEnabled(GL_BLEND, mode != KIV_BLENDMODE_NONE);
  // The old factors can stay: GL ignores them while blending is off, and the next mode sets them
  // again.
  if (mode == KIV_BLENDMODE_NONE) return;
  const Equation color = colorEquation(mode);
  const Equation alpha = alphaEquation(mode);
  if (gl.glBlendFuncSeparate) {
    gl.glBlendFuncSeparate(color.source, color.destination, alpha.source, alpha.destination);
  } else {
    gl.glBlendFunc(color.source, color.destination);
  }
  if (gl.glBlendEquationSeparate) {
    gl.glBlendEquationSeparate(color.operation, alpha.operation);
  } else if (gl.glBlendEquation) {
    gl.glBlendEquation(color.operation);
  }
}

}  // namespace kiv::render::gl
