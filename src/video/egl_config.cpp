// Choosing the EGL config that is nearest to what the application asked for.
#include <algorithm>
#include <limits>
#include <span>

#include "KIV_log.h"
#include "video/egl.h"
#include "video/egl_attributes.h"

using namespace kiv::video;

namespace {

// Matches beyond this number are never looked at.
constexpr int kMaxConfigs = 128;

// Up to this many colour bits, a request is taken for "anything will do" rather than for a wish to see banding.
constexpr int kModestColorBits = 16;

// ES 3 has a bit of its own only with the extension. Without it, a request for ES 3 looks for ES 2
// configs.
EGLint renderableType(KIV_VideoDevice* device) {
  const KIV_GLConfig& wanted = device->gl_config;
  if (wanted.profile_mask != KIV_GLPROFILE_ES) return EGL_OPENGL_BIT;
  if (wanted.major_version >= 3 &&
      KIV_EGL_HasExtension(device, KIV_EGLExtensionKind::Display, "EGL_KHR_create_context")) {
    return EGL_OPENGL_ES3_BIT_KHR;
  }
  return wanted.major_version >= 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT;
}

EglAttributes configAttributes(KIV_VideoDevice* device, bool refuse_slow) {
  const KIV_GLConfig& wanted = device->gl_config;
  EglAttributes list;
  list.add(EGL_RED_SIZE, wanted.red_size);
  list.add(EGL_GREEN_SIZE, wanted.green_size);
  list.add(EGL_BLUE_SIZE, wanted.blue_size);
  // Here EGL_NONE is a value, not the end of the list; surplusBits steps over pairs and tests only
  // the names.
  if (refuse_slow) list.add(EGL_CONFIG_CAVEAT, EGL_NONE);
  // What is left out here isn't counted by surplusBits either, so a depth buffer nobody asked for
  // doesn't make a config worse.
  list.addUnlessZero(EGL_ALPHA_SIZE, wanted.alpha_size);
  list.addUnlessZero(EGL_BUFFER_SIZE, wanted.buffer_size);
  list.addUnlessZero(EGL_DEPTH_SIZE, wanted.depth_size);
  list.addUnlessZero(EGL_STENCIL_SIZE, wanted.stencil_size);
  list.addUnlessZero(EGL_SAMPLE_BUFFERS, wanted.multisample_buffers);
  list.addUnlessZero(EGL_SAMPLES, wanted.multisample_samples);
  if (wanted.float_buffers) list.add(EGL_COLOR_COMPONENT_TYPE_EXT, EGL_COLOR_COMPONENT_TYPE_FLOAT_EXT);
  if (device->egl_data->is_offscreen) list.add(EGL_SURFACE_TYPE, EGL_PBUFFER_BIT);
  list.add(EGL_RENDERABLE_TYPE, renderableType(device));
  return list;
}

// The bits that a config has beyond those asked for.
int64_t surplusBits(const KIV_EGLData& egl, EGLConfig config, const EglAttributes& wanted) {
  int64_t surplus = 0;
  for (const EGLint* pair = wanted.get(); pair[0] != EGL_NONE; pair += 2) {
    // Relies on EGL numbering the alpha, blue, green, red, depth and stencil sizes in a row. A
    // request for 5, 6 and 5 colour bits against a config with 8 each gives 3 + 2 + 3 = 8 surplus
    // bits.
    const bool is_bit_count = pair[0] >= EGL_ALPHA_SIZE && pair[0] <= EGL_STENCIL_SIZE;
    if (is_bit_count && pair[1] != EGL_DONT_CARE) surplus += int64_t{egl.attributeOf(config, pair[0])} - pair[1];
  }
  return surplus;
}

bool isTrueColor(const KIV_EGLData& egl, EGLConfig config) {
  return std::ranges::all_of(std::array{EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE},
                             [&](EGLint channel) { return egl.attributeOf(config, channel) == 8; });
}

struct Best {
  EGLConfig config = nullptr;
  int64_t surplus = std::numeric_limits<int64_t>::max();

  void consider(const Best& candidate) {
    // On a tie the earlier config stays, which keeps EGL's own order of preference.
    if (candidate.surplus < surplus) *this = candidate;
  }
};

}  // namespace

// Needs egl_data to be set. On failure egl.config keeps its old value.
int KIV_EGL_TryChooseConfig(KIV_VideoDevice* device, bool refuse_slow) {
  KIV_EGLData& egl = *device->egl_data;
  const KIV_GLConfig& wanted = device->gl_config;
  const EglAttributes attributes = configAttributes(device, refuse_slow);
  egl.eglBindAPI(eglApiOf(wanted));

  EGLConfig configs[kMaxConfigs];
  EGLint count = 0;
  if (!egl.eglChooseConfig(egl.display, attributes.get(), configs, kMaxConfigs, &count) || count < 1) return -1;

  Best best;
  Best best_true_color;
  for (EGLConfig config : std::span(configs, std::min(count, kMaxConfigs))) {
    const Best candidate = {config, surplusBits(egl, config, attributes)};
    best.consider(candidate);
    if (isTrueColor(egl, config)) best_true_color.consider(candidate);
  }
  // 5 + 6 + 5 = 16 is modest, so a config with 8 bits per channel wins over an exact one; 8 + 8 +
  // 8 = 24 is not, and the smallest surplus decides.
  const bool modest = int64_t{wanted.red_size} + wanted.green_size + wanted.blue_size <= kModestColorBits;
  egl.config = modest && best_true_color.config ? best_true_color.config : best.config;
  return 0;
}

int KIV_EGL_ChooseConfig(KIV_VideoDevice* device) {
  const KIV_EGLData* egl = requireEgl(device);
  if (!egl) return -1;
  if (KIV_EGL_TryChooseConfig(device, true) == 0) return 0;
  // The second try drops the caveat condition and so lets slow configs in. If EGL succeeds but
  // matches nothing, the error reported below is EGL_SUCCESS.
  if (KIV_EGL_TryChooseConfig(device, false) < 0) {
    return KIV_EGL_SetError("Couldn't find matching EGL config", "eglChooseConfig", egl->eglGetError());
  }
  KIV_Log("KIV_EGL_ChooseConfig: found a slow EGL config");
  return 0;
}
