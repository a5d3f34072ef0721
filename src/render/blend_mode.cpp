/*
 * Packs two operations and four factors into one 32-bit mode and takes them apart again. One table
 * ties the built-in modes to their composed spelling and is read both ways: composing searches it
 * backwards, so a combination that equals a built-in comes out as that built-in, and the getters
 * search it forwards, so they answer for either kind. The support check uses the same lookup to
 * decide whether the driver has to be asked.
 */
#include "render/blend_mode.h"

#include "render/renderer.h"

namespace {

// Where each 4-bit field of a composed mode begins.
enum Field { kColorOperation = 0, kSrcColor = 4, kDstColor = 8, kAlphaOperation = 16, kSrcAlpha = 20, kDstAlpha = 24 };

// Both members hold a mode, and both must be unique in the table, as each is searched for.
struct BuiltIn {
  KIV_BlendMode mode;
  KIV_BlendMode composed;
};

constexpr BuiltIn kBuiltIns[] = {{KIV_BLENDMODE_NONE, 0x01210121},
                                 {KIV_BLENDMODE_BLEND, 0x06210651},
                                 {KIV_BLENDMODE_ADD, 0x02110251},
                                 {KIV_BLENDMODE_MOD, 0x02110311},
                                 {KIV_BLENDMODE_MUL, 0x02110671}};

// A mode that is not in the table comes back unchanged, which supportsBlendMode relies on.
KIV_BlendMode spelledOut(KIV_BlendMode mode) {
  for (const BuiltIn& built_in : kBuiltIns) {
    if (built_in.mode == mode) return built_in.composed;
  }
  return mode;
}

// For KIV_BLENDMODE_BLEND and kSrcColor, 0x06210651 shifted right by 4 ends in the digit 5, which
// the mask keeps.
int32_t fieldOf(KIV_BlendMode mode, Field field) { return static_cast<int32_t>((spelledOut(mode) >> field) & 0xF); }

// The value must lie in 0..15, as a larger one would spill into the next field.
KIV_BlendMode placed(int32_t value, Field field) { return static_cast<uint32_t>(value) << field; }

}  // namespace

KIV_BlendMode KIV_ComposeCustomBlendMode(KIV_BlendFactor src_color_factor, KIV_BlendFactor dst_color_factor,
                                         KIV_BlendOperation color_operation, KIV_BlendFactor src_alpha_factor,
                                         KIV_BlendFactor dst_alpha_factor, KIV_BlendOperation alpha_operation) {
  const KIV_BlendMode composed = placed(color_operation, kColorOperation) | placed(src_color_factor, kSrcColor) |
                                 placed(dst_color_factor, kDstColor) | placed(alpha_operation, kAlphaOperation) |
                                 placed(src_alpha_factor, kSrcAlpha) | placed(dst_alpha_factor, kDstAlpha);
  for (const BuiltIn& built_in : kBuiltIns) {
    if (built_in.composed == composed) return built_in.mode;
  }
  return composed;
}

KIV_BlendFactor KIV_BlendSrcColorFactor(KIV_BlendMode mode) { return fieldOf(mode, kSrcColor); }
KIV_BlendFactor KIV_BlendDstColorFactor(KIV_BlendMode mode) { return fieldOf(mode, kDstColor); }
KIV_BlendOperation KIV_BlendColorOperation(KIV_BlendMode mode) { return fieldOf(mode, kColorOperation); }
KIV_BlendFactor KIV_BlendSrcAlphaFactor(KIV_BlendMode mode) { return fieldOf(mode, kSrcAlpha); }
KIV_BlendFactor KIV_BlendDstAlphaFactor(KIV_BlendMode mode) { return fieldOf(mode, kDstAlpha); }
KIV_BlendOperation KIV_BlendAlphaOperation(KIV_BlendMode mode) { return fieldOf(mode, kAlphaOperation); }

bool kiv::render::supportsBlendMode(KIV_Renderer* renderer, KIV_BlendMode mode) {
  // A built-in is told by its spelling differing from itself, so no table row may map a mode to
  // its own value.
  const bool is_built_in = spelledOut(mode) != mode;
  return is_built_in || (renderer->ops.SupportsBlendMode && renderer->ops.SupportsBlendMode(renderer, mode));
}
