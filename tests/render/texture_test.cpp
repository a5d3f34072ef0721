/*
 * Tests the life of a texture through the public calls: creation, settings, uploads, locks,
 * conversion from a surface and destruction. Canvas supplies a renderer with a readable surface,
 * and many tests replace entries of the renderer's ops table to force a driver result. Several run
 * the same steps on a format the renderer lists and on one it emulates through a second, native
 * texture, since callers must not notice the difference. Results are read back as small pictures
 * or as error texts.
 */
#include "canvas.h"

namespace kiv::test {
namespace {

TEST(Texture, CreationIsChecked) {
  const Canvas canvas(1, 1);
  const auto create = [&](uint32_t format, int w, int h = 1) {
    return KIV_CreateTexture(canvas, format, KIV_TEXTUREACCESS_STREAMING, w, h);
  };
  EXPECT_FAILS(create(KIV_PIXELFORMAT_INDEX4LSB, 1), nullptr, "Invalid texture format");
  EXPECT_FAILS(create(KIV_PIXELFORMAT_INDEX8, 1), nullptr, "Palettized textures are not supported");
  EXPECT_FAILS(create(0, 0), nullptr, "Texture dimensions can't be 0");
  EXPECT_FAILS(create(KIV_PIXELFORMAT_EXTERNAL_OES, 1), nullptr, "Unsupported YUV format");
  // A driver that accepts everything leaves the size calculation outside it as the only thing that
  // can refuse these widths.
  canvas.renderer->ops.CreateTexture = [](auto...) { return 0; };
  EXPECT_FAILS(create(KIV_PIXELFORMAT_RGB24, INT32_MAX), nullptr, kOutOfMemory);
  EXPECT_FAILS(create(KIV_PIXELFORMAT_YUY2, INT32_MAX), nullptr, kOutOfMemory);
  // The driver's own error text must reach the caller unchanged.
  canvas.renderer->ops.CreateTexture = [](auto...) -> int { return fail("no room"); };
  EXPECT_FAILS(create(KIV_PIXELFORMAT_RGB24, 1), nullptr, "no room");
  canvas.renderer->info.max_texture_width = 4096;
  // Only the width is limited here. The height limit of 0 appears in the message but restricts
  // nothing, as the creations of height 1 above got past it.
  EXPECT_FAILS(create(0, 5000), nullptr, "Texture dimensions are limited to 4096x0");
  // A creation that fails at any stage must not leave its texture in the renderer's list.
  EXPECT_EQ(canvas.renderer->textures, nullptr);
}

TEST(Texture, SettingsReachTheNativeTexture) {
  const ScopedHint quality("KIV_RENDER_SCALE_QUALITY", "Best");
  const Canvas canvas(1, 1);
  // The settings below are made on this texture, while the drawing uses its native one, so each
  // must be handed on.
  KIV_Texture* texture = KIV_CreateTexture(canvas, KIV_PIXELFORMAT_ARGB4444, KIV_TEXTUREACCESS_STATIC, 1, 1);
  KIV_ScaleMode scale_mode = 0;
  KIV_GetTextureScaleMode(texture, &scale_mode);
  EXPECT_EQ(scale_mode, KIV_SCALEMODE_BEST);
  EXPECT_FAILS(KIV_SetTextureBlendMode(texture, 0x06510651), -1, kUnsupported);
  EXPECT_FAILS(KIV_GL_BindTexture(texture, nullptr, nullptr), -1, kUnsupported);

  const uint16_t white = 0xFFFF;
  KIV_UpdateTexture(texture, nullptr, &white, 2);
  KIV_SetTextureBlendMode(texture, KIV_BLENDMODE_ADD);
  KIV_SetTextureColorMod(texture, 30, 60, 90);
  KIV_SetTextureAlphaMod(texture, 85);
  KIV_RenderCopy(canvas, texture, nullptr, nullptr);
  // Alpha 85 is a third of 255, so white modulated by 30, 60, 90 adds 10, 20, 30, which is
  // 0x0A141E. ADD leaves the target's alpha at 0.
  EXPECT_EQ(canvas.pixels(), Pixels{0x000A141E});
}

TEST(Texture, DestroyingTheNativeTargetTakesItsOwnerAlong) {
  const Canvas canvas(1, 1);
  KIV_Texture* older = canvas.texture(1, {1});
  KIV_SetRenderTarget(canvas, KIV_CreateTexture(canvas, KIV_PIXELFORMAT_RGB24, KIV_TEXTUREACCESS_TARGET, 1, 1));
  // For an emulated texture the renderer reports the native one as its target. Destroying that
  // must also destroy the texture that owns it, or the list would keep an owner with a dangling
  // pointer; only the older texture may remain.
  KIV_DestroyTexture(KIV_GetRenderTarget(canvas));
  EXPECT_EQ(KIV_GetRenderTarget(canvas), nullptr);
  EXPECT_EQ(canvas.renderer->textures, older);
}

TEST(Texture, UpdatesAndLocksWorkInListedAndEmulatedFormats) {
  for (const uint32_t format : {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_BGR24}) {
    for (const KIV_TextureAccess access : {0, 1, 2}) {
      const Canvas canvas(3, 2);
      KIV_Texture* texture = KIV_CreateTexture(canvas, format, access, 3, 2);
      const SurfacePtr source = surfaceOf(2, numbered(4), format);
      // Clipped to the row inside the texture, without skipping source rows: the first source row,
      // 1 and 2, lands in row 0, as the expected picture shows.
      EXPECT_EQ(KIV_UpdateTexture(texture, rect({1, -1, 2, 2}), source->pixels, source->pitch), 0);
      // Starts at the right edge and so covers nothing, which counts as success.
      EXPECT_EQ(KIV_UpdateTexture(texture, rect({3, 0, 2, 2}), source->pixels, source->pitch), 0);

      KIV_Surface* locked = nullptr;
      const bool streaming = access == KIV_TEXTUREACCESS_STREAMING;
      // The area is clipped to the single pixel (2,1), the only one that the fill with 7 may
      // change. Without streaming access the lock fails and locked stays null.
      EXPECT_FAILS(KIV_LockTextureToSurface(texture, rect({2, 1, 9, 9}), &locked), streaming ? 0 : -1,
                   streaming ? "" : "KIV_LockTexture(): texture must be streaming");
      if (locked) KIV_FillRect(locked, nullptr, 7);
      // Also runs after a refused lock and must then do nothing.
      KIV_UnlockTexture(texture);
      KIV_RenderCopy(canvas, texture, nullptr, nullptr);
      EXPECT_EQ(canvas.art(), (Art{".12", streaming ? "..7" : "..."})) << format << ' ' << access;
    }
  }
}

TEST(Texture, ALockMustLieInside) {
  const Canvas canvas(1, 1);
  for (const uint32_t format : {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_YUY2}) {
    KIV_Texture* texture = KIV_CreateTexture(canvas, format, KIV_TEXTUREACCESS_STREAMING, 4, 4);
    void* pixels = nullptr;
    int pitch = 0;
    // A plain lock rejects what the surface lock above would clip: a start left of the texture, an
    // end below it, a negative width, and a width whose sum with x overflows an int.
    for (const KIV_Rect area : {KIV_Rect{-1, 0, 2, 2}, {0, 3, 2, 2}, {2, 2, -1, 1}, {2, 0, INT32_MAX, 1}}) {
      EXPECT_FAILS(KIV_LockTexture(texture, &area, &pixels, &pitch), -1, invalid("rect"));
    }
    EXPECT_FAILS(KIV_UpdateTexture(texture, nullptr, nullptr, 4), -1, invalid("pixels"));
    // The address of pitch serves merely as a non-null pointer, so that the zero pitch is what
    // gets reported.
    EXPECT_FAILS(KIV_UpdateTexture(texture, nullptr, &pitch, 0), -1, invalid("pitch"));
  }
}

TEST(Texture, FailedUploadsAreReported) {
  const Canvas canvas(1, 1);
  const Pixels pixels(4);
  KIV_Texture* fixed = KIV_CreateTexture(canvas, KIV_PIXELFORMAT_RGB24, KIV_TEXTUREACCESS_STATIC, 1, 1);
  KIV_Texture* video = KIV_CreateTexture(canvas, KIV_PIXELFORMAT_NV12, KIV_TEXTUREACCESS_STREAMING, 2, 2);
  KIV_Texture* made_up = KIV_CreateTexture(canvas, 0x16F62004, KIV_TEXTUREACCESS_STATIC, 1, 1);
  EXPECT_EQ(KIV_UpdateTexture(made_up, nullptr, pixels.data(), 4), -1);

  // Replaced only now, because the textures above need a working driver to be created.
  canvas.renderer->ops.UpdateTexture = [](auto*, auto*, const KIV_Rect&, auto) -> int { return fail("no upload"); };
  canvas.renderer->ops.LockTexture = [](auto*, auto*, const KIV_Rect&, auto...) -> int { return fail("no lock"); };
  EXPECT_FAILS(KIV_UpdateTexture(fixed, nullptr, pixels.data(), 4), -1, "no upload");
  EXPECT_FAILS(KIV_CreateTextureFromSurface(canvas, surfaceOf(2, pixels).get()), nullptr, "no upload");
  // A streaming YUV texture passes its converted pixels on through a lock, so a failing lock is
  // what this update reports; the static one above uploads directly.
  EXPECT_FAILS(KIV_UpdateTexture(video, nullptr, pixels.data(), 2), -1, "no lock");
  // No lock is held at this point, and the call must cope with that.
  KIV_UnlockTexture(video);
}

TEST(Texture, FromASurfaceKeepsItsLook) {
  const struct {
    uint32_t surface;
    bool keyed;
    uint32_t texture;
  } cases[] = {
      {KIV_PIXELFORMAT_RGB565, false, KIV_PIXELFORMAT_RGB565},
      {KIV_PIXELFORMAT_RGB565, true, KIV_PIXELFORMAT_ARGB8888},
      {KIV_PIXELFORMAT_BGR888, true, KIV_PIXELFORMAT_ABGR8888},
      {KIV_PIXELFORMAT_RGB24, false, KIV_PIXELFORMAT_RGB888},
      {KIV_PIXELFORMAT_RGBA8888, true, KIV_PIXELFORMAT_RGBA8888},
      {KIV_PIXELFORMAT_ARGB4444, false, KIV_PIXELFORMAT_ARGB8888},
  };
  for (const auto& each : cases) {
    const Canvas canvas(2, 1, KIV_PIXELFORMAT_RGB888);
    const SurfacePtr surface = makeSurface(2, 1, each.surface);
    const uint32_t green = KIV_MapRGB(surface->format, 0, 255, 0);
    KIV_FillRect(surface.get(), nullptr, green);
    KIV_FillRect(surface.get(), rect({0, 0, 1, 1}), KIV_MapRGB(surface->format, 255, 255, 255));
    // A keyed surface needs alpha to stay transparent, so RGB565 becomes ARGB8888 and BGR888
    // becomes ABGR8888, while RGBA8888 already has it and is kept.
    KIV_SetColorKey(surface.get(), each.keyed, green);
    KIV_SetSurfaceColorMod(surface.get(), 0, 255, 255);

    KIV_Texture* texture = KIV_CreateTextureFromSurface(canvas, surface.get());
    uint32_t format = 0;
    KIV_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, each.texture);
    KIV_RenderCopy(canvas, texture, nullptr, nullptr);
    Pixels drawn = canvas.pixels();
    for (uint32_t& value : drawn) value &= 0xF0F0F0;  // Narrow channels need not widen to 255.
    // The colour modulation removes red, so white turns cyan, 0x00F0F0 after masking. The green
    // pixel vanishes where it is the key and stays 0x00F000 otherwise.
    EXPECT_EQ(drawn, (Pixels{0x00F0F0, each.keyed ? 0 : 0x00F000u})) << KIV_GetPixelFormatName(each.surface);
  }
}

TEST(Texture, ChangesFlushOnlyWhatTheyWouldOvertake) {
  const Canvas canvas(1, 1);
  // Queued commands refer to textures by pointer, so changing a texture too early would alter
  // drawing that was requested before.
  canvas.renderer->batching = true;
  const uint32_t two = 2;
  KIV_Texture* drawn = canvas.texture(1, {1});
  KIV_Texture* target = canvas.texture(1, {1}, KIV_TEXTUREACCESS_TARGET);
  KIV_RenderCopy(canvas, drawn, nullptr, nullptr);
  KIV_UpdateTexture(target, nullptr, &two, 4);
  // The queue holds only a copy from the other texture, so this update has no reason to flush.
  EXPECT_FALSE(canvas.queued().empty());
  KIV_UpdateTexture(drawn, nullptr, &two, 4);
  // The surface is read directly, without flushing. It shows 1 because the update had to run the
  // queued copy first, while the old pixel was still there.
  EXPECT_EQ(artOf(*canvas.surface), Art{"1"});

  KIV_SetRenderTarget(canvas, target);
  KIV_RenderClear(canvas);
  // The clear was queued on this texture and must run before the update, or it would wipe out the
  // 2.
  KIV_UpdateTexture(target, nullptr, &two, 4);
  KIV_SetRenderTarget(canvas, nullptr);
  KIV_RenderCopy(canvas, target, nullptr, nullptr);
  // Changing the scale mode must likewise flush the copy just queued; no later call does so before
  // the surface is read.
  KIV_SetTextureScaleMode(target, KIV_SCALEMODE_LINEAR);
  EXPECT_EQ(artOf(*canvas.surface), Art{"2"});
}

}  // namespace
}  // namespace kiv::test
