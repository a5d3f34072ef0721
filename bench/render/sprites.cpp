// A frame of 10,000 sprites on "opengles2", beside hand-written GL ES 2 that draws the same with one call. The time is
// that of the calling thread: what the GL's own threads spend on pixels is the same for both, and would hide the rest.
#include <random>
#include <utility>
#include <vector>

#include "KIV.h"
#include "render/gl/context.h"
#include "support/row.h"
#include "video/gl_functions.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSide = 16;
constexpr int kSprites = 10'000;

std::vector<KIV_Rect> spritePlaces() {
  std::minstd_rand random(1);
  // Yields 0 to limit - 1, so x ends at 1263 and a sprite of 16 pixels stays inside the window.
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  std::vector<KIV_Rect> places(kSprites);
  for (KIV_Rect& place : places) place = {below(kWidth - kSide), below(kHeight - kSide), kSide, kSide};
  return places;
}

// The alpha of 0xC0 is neither clear nor opaque, so blending has to read the target. On a
// little-endian machine the bytes lie in memory as F0 80 40 C0, red first, which suits both
// ABGR8888 and GL_RGBA.
std::vector<uint32_t> spritePixels() { return std::vector<uint32_t>(kSide * kSide, 0xC04080F0); }

// The window that both sides draw to. The driver hint has to be set before the video subsystem
// starts and picks a driver.
struct Screen {
  Screen() {
    KIV_SetHint("KIV_VIDEODRIVER", "offscreen");
    KIV_InitSubSystem(KIV_INIT_VIDEO);
    window = KIV_CreateWindow("sprites", 0, 0, kWidth, kHeight, KIV_WINDOW_OPENGL);
  }
  ~Screen() { KIV_Quit(); }

  KIV_Window* window;
  std::vector<KIV_Rect> places = spritePlaces();
};

// The base is built first and destroyed last, so the renderer is made on an existing window and
// destroyed before KIV_Quit.
struct RendererScreen : Screen {
  RendererScreen() {
    KIV_SetHint("KIV_RENDER_BATCHING", "1");
    renderer = KIV_CreateRenderer(window, kiv::render::findDriver("opengles2"), 0);
    sprite = KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ABGR8888, KIV_TEXTUREACCESS_STATIC, kSide, kSide);
    KIV_UpdateTexture(sprite, nullptr, spritePixels().data(), 4 * kSide);
    KIV_SetTextureBlendMode(sprite, KIV_BLENDMODE_BLEND);
  }
  ~RendererScreen() { KIV_DestroyRenderer(renderer); }

  KIV_Renderer* renderer;
  KIV_Texture* sprite;
};

void drawWithRenderer(benchmark::State& state) {
  const RendererScreen screen;
  if (!screen.sprite) return state.SkipWithError(KIV_GetError());
  // Must stay a reference: the replacement below has to land in the table that the renderer itself
  // calls through.
  auto& gl = kiv::render::gl::dataOf(screen.renderer);
  // A lambda converts to a plain function pointer only if it captures nothing, so the counter and
  // the original function are static. Both are set anew in each run, since each run makes its own
  // renderer.
  static int draw_calls;
  static decltype(gl.glDrawArrays) draw_arrays;
  draw_arrays = std::exchange(gl.glDrawArrays, [](GLenum mode, GLint first, GLsizei count) {
    ++draw_calls;
    draw_arrays(mode, first, count);
  });
  const auto frame = [&] {
    KIV_RenderClear(screen.renderer);
    for (const KIV_Rect& place : screen.places) KIV_RenderCopy(screen.renderer, screen.sprite, nullptr, &place);
    KIV_RenderPresent(screen.renderer);
    // Waits for GL to complete the frame, so that unfinished work does not pile up from one
    // iteration to the next. The hand-written frame ends the same way.
    gl.glFinish();
  };
  frame();
  // Drops the calls of the warm-up frame, so that the count can be compared with the timed
  // iterations.
  draw_calls = 0;
  const kiv::test::AllocationCounter allocations;
  for (auto _ : state) frame();
  // All 10,000 copies of a frame must end up in a single glDrawArrays; a batch split in two would
  // double the count.
  if (draw_calls != state.iterations()) state.SkipWithError("a frame is not one draw call");
  if (allocations.count() != 0) state.SkipWithError("a warm frame allocates");
}

void queueOneSprite(benchmark::State& state) {
  const RendererScreen screen;
  if (!screen.sprite) return state.SkipWithError(KIV_GetError());
  const auto queue_all = [&] {
    for (const KIV_Rect& place : screen.places) KIV_RenderCopy(screen.renderer, screen.sprite, nullptr, &place);
    // This row presents nothing; the queue is recycled after each pass instead, which keeps
    // clearing and swapping out of the measured time.
    screen.renderer->queue.recycle();
  };
  // Warms up before timing. The loop below counts a pass as 10,000 iterations, so the reported
  // time is that of one sprite.
  queue_all();
  while (state.KeepRunningBatch(kSprites)) queue_all();
}

#define GL(name) KIV_GL_FUNCTION(name)

// The four floats must stay adjacent and in this order, because GL reads them as one vec4:
// position in xy, texture coordinates in zw.
struct Vertex {
  float x, y, u, v;
  uint32_t color;
};

void useSpriteProgram() {
  constexpr std::pair<GLenum, const char*> kShaders[] = {
      {GL_VERTEX_SHADER,
       "attribute vec4 place; attribute vec4 color; uniform vec2 scale; varying vec2 uv; varying vec4 tint;"
       "void main() { gl_Position = vec4(place.xy * scale + vec2(-1, 1), 0, 1); uv = place.zw; tint = color; }"},
      {GL_FRAGMENT_SHADER,
       "precision mediump float; uniform sampler2D image; varying highp vec2 uv; varying vec4 tint;"
       "void main() { gl_FragColor = texture2D(image, uv) * tint; }"}};
  const GLuint program = GL(glCreateProgram)();
  for (const auto& [type, source] : kShaders) {
    const GLuint shader = GL(glCreateShader)(type);
    GL(glShaderSource)(shader, 1, &source, nullptr);
    GL(glCompileShader)(shader);
    GL(glAttachShader)(program, shader);
  }
  // Locations bound by name take effect at the next link, so both calls must come before
  // glLinkProgram. setUpSprites relies on the numbers 0 and 1.
  GL(glBindAttribLocation)(program, 0, "place");
  GL(glBindAttribLocation)(program, 1, "color");
  GL(glLinkProgram)(program);
  GL(glUseProgram)(program);
  // Sets the uniform of the program in use, hence after glUseProgram. With the shader's offset of
  // (-1, 1), pixel (0, 0) maps to the top left corner (-1, 1) and (1280, 720) to (1, -1).
  GL(glUniform2f)(GL(glGetUniformLocation)(program, "scale"), 2.0f / kWidth, -2.0f / kHeight);
}

void setUpSprites(const Vertex* vertices) {
  useSpriteProgram();
  // Fills the texture object that is bound by default, on unit 0, which is also where a sampler
  // uniform points until it is set.
  GL(glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, spritePixels().data());
  // The default minifying filter wants mipmaps. With only level 0 uploaded the texture would be
  // incomplete and sample as black.
  for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
    GL(glTexParameteri)(GL_TEXTURE_2D, filter, GL_NEAREST);
  }
  for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    GL(glTexParameteri)(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
  }
  GL(glEnable)(GL_BLEND);
  // Alpha has factors of its own, so that it adds up as coverage: 0.75 over a clear target gives
  // 0.75, where GL_SRC_ALPHA would give 0.56.
  GL(glBlendFuncSeparate)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // With no buffer bound, GL keeps the address and reads the vertices at each draw. The array must
  // therefore neither move nor be freed while frames are drawn, and a frame can rewrite it in
  // place.
  GL(glVertexAttribPointer)(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices->x);
  GL(glVertexAttribPointer)(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &vertices->color);
  GL(glEnableVertexAttribArray)(0);
  GL(glEnableVertexAttribArray)(1);
}

void drawByHand(benchmark::State& state) {
  const Screen screen;
  KIV_GLContext context = KIV_GL_CreateContext(screen.window);
  if (!context) return state.SkipWithError(KIV_GetError());
  std::vector<Vertex> vertices(6 * kSprites);
  setUpSprites(vertices.data());
  // The three GL functions are looked up once, when the lambda is made, and not in every frame.
  const auto frame = [&, clear = GL(glClear), draw = GL(glDrawArrays), finish = GL(glFinish)] {
    // Two triangles that share the diagonal from top right to bottom left. A corner with u = 1 of
    // a sprite at x = 100 lands at 100 + 16 = 116.
    constexpr KIV_FPoint kCorners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
    Vertex* vertex = vertices.data();
    for (const KIV_Rect& place : screen.places) {
      for (const auto [u, v] : kCorners) *vertex++ = {place.x + u * place.w, place.y + v * place.h, u, v, 0xFFFFFFFF};
    }
    clear(GL_COLOR_BUFFER_BIT);
    draw(GL_TRIANGLES, 0, 6 * kSprites);
    KIV_GL_SwapWindow(screen.window);
    finish();
  };
  frame();
  for (auto _ : state) frame();
  // GL keeps an error flag until it is read, so this one check also covers the set-up calls.
  if (GL(glGetError)() != GL_NO_ERROR) state.SkipWithError("GL refused a call");
  KIV_GL_DeleteContext(context);
}

const bool kAdded = kiv::bench::add({.name = "10,000 sprites on opengles2",
                                     .limit = 1.15,
                                     .kiv = drawWithRenderer,
                                     .yardsticks = {{"hand-written GL", drawByHand}}}) &&
                    kiv::bench::add({.name = "queueing one sprite on opengles2", .kiv = queueOneSprite});

}  // namespace
