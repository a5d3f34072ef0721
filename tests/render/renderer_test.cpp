/*
 * Exercises a renderer's life through the public calls: choosing a driver, creation for a window,
 * hints, hiding, destruction, read-back and the packing of blend modes. Most tests act on the
 * renderer held by a WindowCanvas or Canvas, and a test that destroys that renderer puts a new one
 * into canvas.renderer. Where timing matters, a test swaps ops.RunCommandQueue or adds an event
 * watch, so that its own code runs in the middle of creation or drawing. Results are judged by
 * return values, by error messages or as art, a picture with one character per pixel.
 */
#include "canvas.h"
#include "render/blend_mode.h"

namespace kiv::test {
namespace {

// Index of "software" in the driver table that the first test pins down; if the order of the table
// changes, this must follow.
constexpr int kSoftware = 2;

TEST(Renderer, TheTableHasThreeDrivers) {
  KIV_RendererInfo info;
  std::vector<std::pair<std::string, uint32_t>> rows;
  // The walk ends at the first index that is refused, so a fourth driver would turn up as an extra
  // row instead of going unnoticed.
  for (int index = 0; KIV_GetRenderDriverInfo(index, &info) == 0; ++index) rows.emplace_back(info.name, info.flags);
  EXPECT_EQ(rows, (decltype(rows){{"opengles2", 0xE}, {"opengles", 0x6}, {"software", 0xD}}));
  EXPECT_FAILS(KIV_GetRenderDriverInfo(-1, &info), -1, "index must be in the range of 0 - 2");
}

TEST(Renderer, AWindowHasOneRendererOrASurface) {
  WindowCanvas canvas(4, 4);
  KIV_Window* window = canvas.window;
  EXPECT_EQ(KIV_GetRenderer(window), canvas.renderer);
  EXPECT_EQ(KIV_RenderGetWindow(canvas), window);
  // The window has both a surface and a renderer here, and the surface is what gets reported. Once
  // it is destroyed, the same call names the renderer instead, which fixes the order of the two
  // checks.
  EXPECT_FAILS(KIV_CreateRenderer(window, -1, 0), nullptr, "Surface already associated with window");
  KIV_DestroyWindowSurface(window);
  EXPECT_FAILS(KIV_CreateRenderer(window, -1, 0), nullptr, "Renderer already associated with window");

  // With surface and renderer both gone, the refusals that follow come from the arguments and not
  // from the state of the window.
  KIV_DestroyRenderer(canvas);
  EXPECT_FAILS(KIV_CreateRenderer(nullptr, -1, 0), nullptr, invalid("window"));
  EXPECT_FAILS(KIV_CreateRenderer(window, 3, 0), nullptr, "index must be -1 or in the range of 0 - 2");
  EXPECT_FAILS(KIV_CreateRenderer(window, -1, KIV_RENDERER_ACCELERATED), nullptr,
               "Couldn't find matching render driver");
  EXPECT_FAILS(KIV_CreateSoftwareRenderer(nullptr), nullptr, invalid("surface"));
  // Replaces the pointer that KIV_DestroyRenderer left dangling, and shows that the refused calls
  // did not leave the window taken.
  canvas.renderer = KIV_CreateRenderer(window, kSoftware, 0);
  EXPECT_NE(canvas.renderer, nullptr);
}

// On the dummy driver the GL drivers fail and give the window back its old flags, which takes a fullscreen window off
// its display and back: the resizes that this posts find the window without a renderer.
TEST(Renderer, AWatcherOfTheResizesOfItsCreationCannotMakeASecond) {
  WindowCanvas canvas(4, 4);
  KIV_DestroyRenderer(canvas);
  KIV_SetWindowFullscreen(canvas.window, KIV_WINDOW_FULLSCREEN);
  struct Watch {
    KIV_Window* window;
    int depth = 0;
    std::vector<std::string> refusals;
  } watch{canvas.window};
  // Has no captures, so that it converts to the plain function pointer that an event watch takes;
  // its state comes in through data.
  const auto create = [](void* data, KIV_Event* event) {
    auto& watched = *static_cast<Watch*>(data);
    if (event->type != KIV_WINDOWEVENT || event->window.event != KIV_WINDOWEVENT_SIZE_CHANGED) return 0;
    if (KIV_GetRenderer(watched.window) || watched.depth > 2) return 0;  // Bounded, or the old stack overflowed.
    ++watched.depth;
    KIV_Renderer* made = KIV_CreateRenderer(watched.window, -1, 0);
    --watched.depth;
    // A creation that went through is recorded as "made one", which then fails the comparison with
    // the expected refusal.
    watched.refusals.emplace_back(made ? "made one" : KIV_GetError());
    return 0;
  };
  // Added after the switch to fullscreen, so that resizes posted by the switch itself are not
  // recorded.
  KIV_AddEventWatch(create, &watch);
  canvas.renderer = KIV_CreateRenderer(canvas.window, -1, 0);
  // The watcher points at a local variable, so it must be removed before the test returns.
  KIV_DelEventWatch(create, &watch);
  ASSERT_NE(canvas.renderer, nullptr);
  EXPECT_EQ(KIV_GetRenderer(canvas.window), canvas.renderer);
  // Each() accepts an empty list, so this line is needed to prove that the watcher tried at all.
  EXPECT_THAT(watch.refusals, testing::Not(testing::IsEmpty()));
  EXPECT_THAT(watch.refusals, testing::Each(std::string("A renderer is already being made for this window")));
}

TEST(Renderer, HintsShapeIt) {
  // Batching depends on how the driver is picked. With index -1 it is on by default. Naming
  // "SOFTWARE", matched without regard to case, turns it off, but naming "opengles" does not,
  // since that driver fails here and another one is taken. The software driver picked by index
  // does not batch unless KIV_RENDER_BATCHING is "1", hence the false in the row that sets just
  // its line method.
  const struct {
    int index;
    const char* hint;
    const char* value;
    bool batching;
    KIV_LineMethod lines = KIV_LineMethod::kPoints;
    bool vsync = false;
  } cases[] = {
      {-1, "KIV_RENDER_DRIVER", "SOFTWARE", false},
      {-1, "KIV_RENDER_DRIVER", "opengles", true},
      {-1, "KIV_RENDER_DRIVER", "none", true},
      {-1, "KIV_RENDER_BATCHING", "0", false},
      {kSoftware, "KIV_RENDER_BATCHING", "1", true},
      {kSoftware, "KIV_RENDER_LINE_METHOD", "2", false, KIV_LineMethod::kLines},
      {-1, "KIV_RENDER_LINE_METHOD", "3", true, KIV_LineMethod::kGeometry},
      {-1, "KIV_RENDER_VSYNC", "1", true, KIV_LineMethod::kPoints, true},
  };
  WindowCanvas canvas(4, 4);
  for (const auto& each : cases) {
    // A window takes one renderer at a time, so the previous one has to go before the next case.
    KIV_DestroyRenderer(canvas);
    const ScopedHint hint(each.hint, each.value);
    canvas.renderer = KIV_CreateRenderer(canvas.window, each.index, 0);
    ASSERT_NE(canvas.renderer, nullptr) << KIV_GetError();
    EXPECT_EQ(canvas.renderer->batching, each.batching) << each.hint << '=' << each.value;
    EXPECT_EQ(canvas.renderer->line_method, each.lines);
    EXPECT_EQ(canvas.renderer->vsync.wanted, each.vsync);
  }
}

TEST(Renderer, DrawsNothingButClearsWhileHidden) {
  const WindowCanvas canvas(3, 1);
  KIV_SetRenderDrawColor(canvas, 0, 0, 1, 255);
  KIV_HideWindow(canvas.window);
  KIV_RenderClear(canvas);
  KIV_SetRenderDrawColor(canvas, 0, 0, 2, 255);
  // Reports success although the window is hidden and the point is dropped.
  EXPECT_EQ(KIV_RenderDrawPoint(canvas, 0, 0), 0);
  KIV_ShowWindow(canvas.window);
  KIV_RenderDrawPoint(canvas, 1, 0);
  KIV_RenderPresent(canvas);
  // The clear to 1 took effect while hidden, the point of colour 2 at x = 0 did not, and the point
  // at x = 1 came after the window was shown: 1, 2, 1.
  EXPECT_EQ(artOf(*KIV_GetWindowSurface(canvas.window)), Art{"121"});
}

TEST(Renderer, OutlivesItsWindowSurfaceAndItsWindow) {
  const WindowCanvas canvas(2, 1);
  KIV_Texture* texture = KIV_CreateTexture(canvas, 0, KIV_TEXTUREACCESS_STATIC, 1, 1);
  // The renderer has to cope without the surface it was made with: the clear to 3 must show up in
  // the one that the window has afterwards.
  KIV_DestroyWindowSurface(canvas.window);
  KIV_SetRenderDrawColor(canvas, 0, 0, 3, 255);
  KIV_RenderClear(canvas);
  KIV_RenderPresent(canvas);
  EXPECT_EQ(artOf(*KIV_GetWindowSurface(canvas.window)), Art{"33"});

  KIV_DestroyWindow(canvas.window);
  EXPECT_EQ(KIV_RenderGetWindow(canvas), nullptr);
  // The result of the copy goes unchecked; the failure that counts is the one the flush reports.
  KIV_RenderCopy(canvas, texture, nullptr, nullptr);
  EXPECT_FAILS(KIV_RenderFlush(canvas), -1, "Invalid window");
  EXPECT_FAILS(KIV_GetRendererOutputSize(canvas, nullptr, nullptr), -1, "Invalid window");
}

TEST(Renderer, DestructionDropsWhatIsQueued) {
  Canvas canvas(1, 1);
  // Without batching the copy would run at once and leave nothing in the queue to drop.
  canvas.renderer->batching = true;
  KIV_Texture* texture = canvas.texture(1, {7});
  KIV_SetRenderTarget(canvas, KIV_CreateTexture(canvas, KIV_PIXELFORMAT_RGB24, KIV_TEXTUREACCESS_TARGET, 1, 1));
  KIV_RenderCopy(canvas, texture, nullptr, nullptr);
  // Installed last, so that runs during the set-up do not count. The test ends with the copy still
  // queued, and destroying the canvas must not get here.
  canvas.renderer->ops.RunCommandQueue = [](auto...) {
    ADD_FAILURE() << "ran the queue";
    return 0;
  };
}

// Drawing into a window may post events: fetching the window's surface can remake the window for a renderer of its own.
TEST(Renderer, AWatcherOfWhatItsDrawingPostsCannotDestroyItOrItsTextures) {
  Canvas canvas(1, 1);
  const Started events(KIV_INIT_EVENTS);
  canvas.renderer->batching = true;
  // Static, like refusals below, because the watcher cannot capture and its one data pointer
  // already carries the renderer.
  static KIV_Texture* texture = canvas.texture(1, {7});
  KIV_RenderCopy(canvas, texture, nullptr, nullptr);
  // Takes the place of the driver's drawing: the pushed event reaches the watcher at once, while
  // the flush is still under way.
  canvas.renderer->ops.RunCommandQueue = [](auto...) {
    KIV_Event event{.type = KIV_USEREVENT};
    KIV_PushEvent(&event);
    return 0;
  };
  static std::vector<std::string> refusals;
  const auto destroy = [](void* renderer, KIV_Event*) {
    KIV_DestroyTexture(texture);
    refusals.emplace_back(KIV_GetError());
    KIV_DestroyRenderer(static_cast<KIV_Renderer*>(renderer));
    refusals.emplace_back(KIV_GetError());
    return 0;
  };
  KIV_AddEventWatch(destroy, canvas.renderer);
  EXPECT_EQ(KIV_RenderFlush(canvas), 0);
  KIV_DelEventWatch(destroy, canvas.renderer);
  // One call of the watcher adds two messages, the texture's first, so exactly two also prove that
  // the queue ran once.
  EXPECT_EQ(refusals, (std::vector<std::string>{"A texture cannot be destroyed while its renderer draws",
                                                "A renderer cannot be destroyed while it draws"}));
  EXPECT_EQ(KIV_QueryTexture(texture, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(Renderer, CreationWithoutMemoryLeavesTheWindowFree) {
  WindowCanvas canvas(4, 4);
  KIV_DestroyRenderer(canvas);
  // Fails the first allocation, then the second and so on. Once creation needs fewer than n,
  // nothing fails and the loop ends with that renderer kept.
  for (int n = 1;; ++n) {
    const FailingAllocation failing(n);
    canvas.renderer = KIV_CreateRenderer(canvas.window, kSoftware, 0);
    if (!failing.happened()) break;
    // Creation may get by without the allocation that failed. Destroying its result brings both
    // outcomes to the same state, so the two checks below hold for either.
    if (canvas.renderer) KIV_DestroyRenderer(canvas);
    EXPECT_EQ(KIV_GetRenderer(canvas.window), nullptr);
    EXPECT_FALSE(KIV_HasWindowSurface(canvas.window));
  }
  EXPECT_NE(canvas.renderer, nullptr);
}

TEST(Renderer, ReadBackKeepsTheLayoutOfTheRectangle) {
  const Canvas canvas(2, 2);
  // Leaves the copy queued, so the read has to run the queue before it fetches pixels.
  canvas.renderer->batching = true;
  KIV_RenderCopy(canvas, canvas.texture(2, numbered(4)), nullptr, nullptr);
  const SurfacePtr read = makeSurface(3, 2, KIV_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(KIV_RenderReadPixels(canvas, rect({-1, -1, 3, 2}), 0, read->pixels, read->pitch), 0);
  // The rectangle covers x from -1 to 1 and y from -1 to 0. Its first row and column lie outside
  // the canvas and stay untouched, so pixels 1 and 2 land one row down and one column in, not at
  // the start of the buffer.
  EXPECT_EQ(artOf(*read), (Art{"...", ".12"}));
  EXPECT_EQ(KIV_RenderReadPixels(canvas, rect({-1, -1, 3, 2}), 0, nullptr, 12), -1);

  // Without a rectangle the viewport is what gets read, and 3 by 2 is wider than the 2 by 2
  // canvas.
  KIV_RenderSetViewport(canvas, rect({0, 0, 3, 2}));
  EXPECT_FAILS(KIV_RenderReadPixels(canvas, nullptr, 0, read->pixels, 12), -1,
               "Tried to read outside of surface bounds");
  // A viewport of negative size leaves nothing to read, which counts as success.
  KIV_RenderSetViewport(canvas, rect({1, 1, -1, -1}));
  EXPECT_EQ(KIV_RenderReadPixels(canvas, nullptr, 0, read->pixels, 12), 0);
}

TEST(Renderer, BlendModesComposeAndComeApart) {
  EXPECT_EQ(KIV_ComposeCustomBlendMode(5, 6, 1, 2, 6, 1), KIV_BLENDMODE_BLEND);
  // Each half packs the operation, the source factor and the destination factor from the lowest
  // digit up: 1, 5 and 6 make 0x0651. The combination above has a named mode and yields that
  // constant instead of a packed value.
  EXPECT_EQ(KIV_ComposeCustomBlendMode(5, 6, 1, 5, 6, 1), 0x06510651u);
  EXPECT_EQ(KIV_BlendDstColorFactor(KIV_BLENDMODE_MUL), KIV_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  // The short values must come back as they were after being taken apart. The last mode has
  // unequal halves, 0x0A95 and 0x0873, so a getter that reads the wrong half shows up.
  for (const KIV_BlendMode mode : {0, 1, 2, 4, 8, 0x0A950873}) {
    EXPECT_EQ(KIV_ComposeCustomBlendMode(KIV_BlendSrcColorFactor(mode), KIV_BlendDstColorFactor(mode),
                                         KIV_BlendColorOperation(mode), KIV_BlendSrcAlphaFactor(mode),
                                         KIV_BlendDstAlphaFactor(mode), KIV_BlendAlphaOperation(mode)),
              mode);
  }
}

}  // namespace
}  // namespace kiv::test
