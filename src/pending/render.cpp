/*
 * Weak fallbacks for the two GLES renderers: creating one reports it as unsupported.
 */
#include "base/support/failure.h"
#include "render/driver.h"

[[gnu::weak]] KIV_Renderer* GLES2_CreateRenderer(KIV_Window*, uint32_t) { return kiv::unsupported(); }
[[gnu::weak]] KIV_Renderer* GLES1_CreateRenderer(KIV_Window*, uint32_t) { return kiv::unsupported(); }
