/*
 * Stores the GL settings asked of the device and reports them back. One table ties each attribute
 * to its field in KIV_GLConfig and to the way it is read: setting writes the field, while getting
 * follows the row's source, which may be that field, a constant zero or the live context. Answers
 * from the context need a loaded GL library and a current context, as the entry points are looked
 * up at run time.
 */
#include <algorithm>
#include <iterator>

#include "base/support/failure.h"
#include "video/device.h"
#include "video/gl_functions.h"

using namespace kiv::video;

namespace {

constexpr GLenum GL_CONTEXT_RELEASE_BEHAVIOR = 0x82FB;  // Of desktop GL, so the ES headers lack it.
// Covers the four low bits: 0x5 passes, 0x10 is refused.
constexpr unsigned kAllContextFlags = 0xF;

// Where KIV_GL_GetAttribute finds an attribute's value.
enum class Source { Field, Context, ColorBits, Zero, FieldIsSet, FieldIsEs, Nowhere };

// `field` is where setting writes, even in rows whose reading ignores it. `query` is the name
// handed to glGetIntegerv and matters only with Source::Context.
struct Attribute {
  KIV_GLAttribute id;
  int KIV_GLConfig::*field;
  Source source;
  GLenum query = 0;
};

// An attribute without a row can be neither set nor read. Rows with Zero or Nowhere accept a
// value, yet reading them gives 0 or an error. ES_PROFILE and PROFILE_MASK share one field, so
// setting either changes what the other reports.
constexpr Attribute kAttributes[] = {
    {KIV_GLATTRIBUTE_RED_SIZE, &KIV_GLConfig::red_size, Source::Context, GL_RED_BITS},
    {KIV_GLATTRIBUTE_GREEN_SIZE, &KIV_GLConfig::green_size, Source::Context, GL_GREEN_BITS},
    {KIV_GLATTRIBUTE_BLUE_SIZE, &KIV_GLConfig::blue_size, Source::Context, GL_BLUE_BITS},
    {KIV_GLATTRIBUTE_ALPHA_SIZE, &KIV_GLConfig::alpha_size, Source::Context, GL_ALPHA_BITS},
    {KIV_GLATTRIBUTE_BUFFER_SIZE, &KIV_GLConfig::buffer_size, Source::ColorBits},
    {KIV_GLATTRIBUTE_DOUBLE_BUFFER, &KIV_GLConfig::double_buffer, Source::Field},
    {KIV_GLATTRIBUTE_DEPTH_SIZE, &KIV_GLConfig::depth_size, Source::Context, GL_DEPTH_BITS},
    {KIV_GLATTRIBUTE_STENCIL_SIZE, &KIV_GLConfig::stencil_size, Source::Context, GL_STENCIL_BITS},
    {KIV_GLATTRIBUTE_ACCUM_RED_SIZE, &KIV_GLConfig::accum_red_size, Source::Zero},
    {KIV_GLATTRIBUTE_ACCUM_GREEN_SIZE, &KIV_GLConfig::accum_green_size, Source::Zero},
    {KIV_GLATTRIBUTE_ACCUM_BLUE_SIZE, &KIV_GLConfig::accum_blue_size, Source::Zero},
    {KIV_GLATTRIBUTE_ACCUM_ALPHA_SIZE, &KIV_GLConfig::accum_alpha_size, Source::Zero},
    {KIV_GLATTRIBUTE_STEREO, &KIV_GLConfig::stereo, Source::Zero},
    {KIV_GLATTRIBUTE_MULTISAMPLE_BUFFERS, &KIV_GLConfig::multisample_buffers, Source::Context, GL_SAMPLE_BUFFERS},
    {KIV_GLATTRIBUTE_MULTISAMPLE_SAMPLES, &KIV_GLConfig::multisample_samples, Source::Context, GL_SAMPLES},
    {KIV_GLATTRIBUTE_ACCELERATED_VISUAL, &KIV_GLConfig::accelerated_visual, Source::FieldIsSet},
    {KIV_GLATTRIBUTE_RETAINED_BACKING, &KIV_GLConfig::retained_backing, Source::Field},
    {KIV_GLATTRIBUTE_MAJOR_VERSION, &KIV_GLConfig::major_version, Source::Field},
    {KIV_GLATTRIBUTE_MINOR_VERSION, &KIV_GLConfig::minor_version, Source::Field},
    {KIV_GLATTRIBUTE_ES_PROFILE, &KIV_GLConfig::profile_mask, Source::FieldIsEs},
    {KIV_GLATTRIBUTE_CONTEXT_FLAGS, &KIV_GLConfig::context_flags, Source::Field},
    {KIV_GLATTRIBUTE_PROFILE_MASK, &KIV_GLConfig::profile_mask, Source::Field},
    {KIV_GLATTRIBUTE_SHARE_WITH_CURRENT_CONTEXT, &KIV_GLConfig::share_with_current_context, Source::Field},
    {KIV_GLATTRIBUTE_FRAMEBUFFER_SRGB_CAPABLE, &KIV_GLConfig::framebuffer_srgb_capable, Source::Field},
    {KIV_GLATTRIBUTE_RELEASE_BEHAVIOR, &KIV_GLConfig::release_behavior, Source::Context, GL_CONTEXT_RELEASE_BEHAVIOR},
    {KIV_GLATTRIBUTE_RESET_NOTIFICATION, &KIV_GLConfig::reset_notification, Source::Nowhere},
    {KIV_GLATTRIBUTE_NO_ERROR, &KIV_GLConfig::no_error, Source::Field},
    {KIV_GLATTRIBUTE_FLOAT_BUFFERS, &KIV_GLConfig::float_buffers, Source::Nowhere},
};

const Attribute* findAttribute(KIV_GLAttribute id) {
  const Attribute* found = std::ranges::find(kAttributes, id, &Attribute::id);
  if (found == std::end(kAttributes)) return kiv::fail("Unknown OpenGL attribute");
  return found;
}

// Compares whole values instead of testing bits, and accepts 0 as well as the named profiles.
bool isProfile(int value) {
  return value == 0 || value == KIV_GLPROFILE_CORE || value == KIV_GLPROFILE_COMPATIBILITY || value == KIV_GLPROFILE_ES;
}

int askContext(GLenum query, int& value) {
  const auto get_integer = KIV_GL_FUNCTION(glGetIntegerv);
  // Looked up only if the first look-up succeeded, so that the error text of the first failure
  // stands.
  const auto get_error = get_integer ? KIV_GL_FUNCTION(glGetError) : nullptr;
  if (!get_error) return -1;
  // On an error GL leaves `value` untouched, so the zero that the callers put there remains.
  get_integer(query, &value);
  switch (const GLenum error = get_error()) {
    case GL_NO_ERROR: return 0;
    case GL_INVALID_ENUM: return kiv::fail("OpenGL error: GL_INVALID_ENUM");
    case GL_INVALID_VALUE: return kiv::fail("OpenGL error: GL_INVALID_VALUE");
    // Other codes are shown in hex, so GL_INVALID_OPERATION appears as 00000502.
    default: return kiv::fail("OpenGL error: %08X", error);
  }
}

// Adds up the four channels of the current context: 8, 8, 8 and 8 give 32, while 5, 6, 5 and 0
// give 16. `value` is written only once all four queries have succeeded.
int askColorBits(int& value) {
  int sum = 0;
  for (const GLenum channel : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS}) {
    int bits = 0;
    if (askContext(channel, bits) < 0) return -1;
    sum += bits;
  }
  value = sum;
  return 0;
}

}  // namespace

void KIV_GL_ResetAttributes() {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device) return;
  KIV_GLConfig& config = device->gl_config;
  // The defaults go in first, since the driver then overwrites only the profile and the version.
  // The other way round its choice would be lost.
  config = {};
  callDriver(device, &KIV_VideoDevice::GL_DefaultProfileConfig, &config.profile_mask, &config.major_version,
             &config.minor_version);
}

// Changes the stored config and calls no GL. Only context flags and profiles are checked; other
// values are stored as given.
int KIV_GL_SetAttribute(KIV_GLAttribute attribute, int value) {
  KIV_VideoDevice* device = requireDevice();
  const Attribute* row = device ? findAttribute(attribute) : nullptr;
  if (!row) return -1;
  // The mask is unsigned, so a negative value such as -1 has high bits set and is refused.
  if (attribute == KIV_GLATTRIBUTE_CONTEXT_FLAGS && (value & ~kAllContextFlags)) {
    return kiv::fail("Unknown OpenGL context flag %d", value);
  }
  if (attribute == KIV_GLATTRIBUTE_PROFILE_MASK && !isProfile(value)) {
    return kiv::fail("Unknown OpenGL context profile %d", value);
  }
  // Any value but 0 selects the ES profile. A 0 is stored as it is and so clears whatever profile
  // was set, core included.
  if (attribute == KIV_GLATTRIBUTE_ES_PROFILE && value) value = KIV_GLPROFILE_ES;
  device->gl_config.*row->field = value;
  return 0;
}

int KIV_GL_GetAttribute(KIV_GLAttribute attribute, int* value) {
  if (!value) return kiv::invalidParameter("value");
  *value = 0;
  // The result is already 0 here, so a missing device or an unknown attribute leaves the caller
  // with 0.
  const KIV_VideoDevice* device = requireDevice();
  const Attribute* row = device ? findAttribute(attribute) : nullptr;
  if (!row) return -1;

  const int stored = device->gl_config.*row->field;
  // Names every Source and has no default, so a compiler that checks enum switches points out a
  // new one that is not handled.
  switch (row->source) {
    case Source::Context: return askContext(row->query, *value);
    case Source::ColorBits: return askColorBits(*value);
    case Source::Nowhere: return kiv::fail("Unknown OpenGL attribute");
    // This is the value in the config, with no question put to the context.
    case Source::Field: *value = stored; break;
    // Any stored value but 0 reads as 1, even -1.
    case Source::FieldIsSet: *value = stored != 0; break;
    case Source::FieldIsEs: *value = stored == KIV_GLPROFILE_ES; break;
    case Source::Zero: break;
  }
  return 0;
}
