// The offscreen driver on a real GL.
#include <array>
#include <functional>

#include "support/test.h"
#include "video/gl_functions.h"
#include "video/window.h"

namespace {
// Loads minus unloads, so zero means that every library opened has been closed again.
int open_libraries = 0;
}

// The linker sends the library's own loads and unloads through these.
extern "C" {
// With the linker's wrap option, calls to a function go to its __wrap_ name, and the __real_ name
// reaches the function itself. These names must match exactly, which is why they have C linkage.
decltype(KIV_LoadObject) __real_KIV_LoadObject;
decltype(KIV_UnloadObject) __real_KIV_UnloadObject;

void* __wrap_KIV_LoadObject(const char* file) {
  void* library = __real_KIV_LoadObject(file);
  // Adds 1 for a library and 0 for null, so a failed load needs no matching unload.
  open_libraries += library != nullptr;
  return library;
}

void __wrap_KIV_UnloadObject(void* library) {
  open_libraries -= library != nullptr;
  __real_KIV_UnloadObject(library);
}
}

namespace kiv::test {
namespace {

using Pixel = std::array<uint8_t, 4>;
// The channels are multiples of 51, so each is a whole number of fifths (51 / 255 is 0.2) and
// should survive the trip through float and back.
constexpr Pixel kOrange = {255, 51, 0, 255};
constexpr Pixel kBlue = {0, 0, 255, 255};

KIV_Window* makeWindow() { return KIV_CreateWindow("GL", 0, 0, 32, 16, 0); }

// Needs a current context. Alpha is cleared to 1 whatever the color says, which agrees with the
// 255 in both constants.
void clearTo(Pixel color) {
  KIV_GL_FUNCTION(glClearColor)(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, 1);
  KIV_GL_FUNCTION(glClear)(GL_COLOR_BUFFER_BIT);
}

// GL counts rows from the bottom, so the highest x and y name the top right corner.
Pixel pixelAt(int x, int y) {
  Pixel pixel = {};
  KIV_GL_FUNCTION(glReadPixels)(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

// The farthest corner of a 32x16 window, which a surface that came out too small would not
// contain.
Pixel lastPixel() { return pixelAt(31, 15); }

TEST(Mesa, Es1AndEs2ContextsClearReadBackAndSwap) {
  for (const auto& [major, version] : {std::pair{1, "OpenGL ES-CM 1.1"}, {2, "OpenGL ES "}}) {
    // Video starts afresh for each version, so the attributes of one round do not reach the next.
    const Started video(KIV_INIT_VIDEO);
    KIV_GL_SetAttribute(KIV_GLATTRIBUTE_MAJOR_VERSION, major);
    KIV_Window* window = makeWindow();
    ASSERT_NE(window, nullptr) << KIV_GetError();
    // Extensions can be looked up only with a current context, so the same name is unknown here
    // and found below.
    EXPECT_FALSE(KIV_GL_ExtensionSupported("GL_OES_mapbuffer"));
    KIV_GLContext context = KIV_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << KIV_GetError();
    EXPECT_THAT(reinterpret_cast<const char*>(KIV_GL_FUNCTION(glGetString)(GL_VERSION)), testing::StartsWith(version));
    EXPECT_TRUE(KIV_GL_ExtensionSupported("GL_OES_mapbuffer"));
    int bits = 0;
    EXPECT_EQ(KIV_GL_GetAttribute(KIV_GLATTRIBUTE_GREEN_SIZE, &bits), 0);
    EXPECT_EQ(bits, 8);

    clearTo(kOrange);
    EXPECT_EQ(lastPixel(), kOrange);
    EXPECT_EQ(KIV_GL_SetSwapInterval(1), 0);
    EXPECT_EQ(KIV_SwapWindowChecked(window), 0);
    KIV_GL_DeleteContext(context);
  }
}

TEST(Mesa, AContextMovesBetweenWindowsAndOutlivesTheirRecreation) {
  const Started video(KIV_INIT_VIDEO);
  KIV_Window* first = makeWindow();
  KIV_Window* second = makeWindow();
  KIV_GLContext context = KIV_GL_CreateContext(first);
  ASSERT_NE(context, nullptr) << KIV_GetError();
  clearTo(kOrange);
  ASSERT_EQ(KIV_GL_MakeCurrent(second, context), 0);
  // Recreating the window takes away the surface that the context was bound to, but not the
  // context. It has to be made current again before drawing.
  ASSERT_EQ(KIV_RecreateWindowWithFlags(second, KIV_WINDOW_OPENGL), 0);
  ASSERT_EQ(KIV_GL_MakeCurrent(second, context), 0);
  clearTo(kBlue);
  EXPECT_EQ(lastPixel(), kBlue);
  ASSERT_EQ(KIV_GL_MakeCurrent(first, context), 0);
  // The first window still shows its own color, so the blue went to a separate surface.
  EXPECT_EQ(lastPixel(), kOrange);
  KIV_GL_DeleteContext(context);
}

TEST(Mesa, AResizedWindowIsDrawnAndReadBackToItsNewCorner) {
  const Started video(KIV_INIT_VIDEO);
  KIV_Window* window = makeWindow();
  const KIV_GLContext context = KIV_GL_CreateContext(window);
  ASSERT_NE(context, nullptr) << KIV_GetError();
  struct Resize {
    const char* name;
    std::function<void()> act;
    std::array<int, 2> size;
  };
  // The sizes go up, down, to the whole display and back. The last step gives no size and expects
  // 20x8, the one the window had before fullscreen.
  const Resize resizes[] = {
      {"larger", [&] { KIV_SetWindowSize(window, 48, 40); }, {48, 40}},
      {"smaller", [&] { KIV_SetWindowSize(window, 20, 8); }, {20, 8}},
      {"desktop fullscreen", [&] { KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN_DESKTOP); }, {1024, 768}},
      {"windowed again", [&] { KIV_SetWindowFullscreen(window, 0); }, {20, 8}},
  };
  for (const Resize& resize : resizes) {
    SCOPED_TRACE(resize.name);
    resize.act();
    std::array<int, 2> drawable = {};
    KIV_GL_GetDrawableSize(window, &drawable[0], &drawable[1]);
    EXPECT_EQ(drawable, resize.size);
    clearTo(kBlue);
    // For 48x40 this reads 47, 39, a pixel that exists only if the surface has really grown.
    EXPECT_EQ(pixelAt(drawable[0] - 1, drawable[1] - 1), kBlue);
    // The resize must leave the context current, since the loop does not bind it again.
    EXPECT_EQ(KIV_GL_GetCurrentContext(), context);
    EXPECT_EQ(KIV_SwapWindowChecked(window), 0);
  }
  KIV_GL_DeleteContext(context);
}

// Whether or not its context is current on it, a window is resized in the config that the context was made for.
TEST(Mesa, AResizedWindowKeepsTheConfigOfItsContext) {
  const Started video(KIV_INIT_VIDEO);
  KIV_Window* window = makeWindow();
  KIV_Window* other = makeWindow();
  const KIV_GLContext context = KIV_GL_CreateContext(window);
  ASSERT_NE(context, nullptr) << KIV_GetError();
  struct Request {
    const char* name;
    KIV_GLAttribute attribute;
    int value;
  };
  // Asked for after the context was made, these would lead a new search to another config, or for
  // the depth of 200 to none. A surface in a config that does not suit the context could not be
  // bound to it.
  const Request requests[] = {{"alpha", KIV_GLATTRIBUTE_ALPHA_SIZE, 8},
                              {"stencil", KIV_GLATTRIBUTE_STENCIL_SIZE, 8},
                              {"unmatchable depth", KIV_GLATTRIBUTE_DEPTH_SIZE, 200}};
  int side = 32;
  for (const Request& request : requests) {
    SCOPED_TRACE(request.name);
    KIV_GL_ResetAttributes();
    KIV_GL_SetAttribute(request.attribute, request.value);
    for (KIV_Window* current : {window, other}) {
      ASSERT_EQ(KIV_GL_MakeCurrent(current, context), 0) << KIV_GetError();
      // A new size each time, from 33 to 38, so that no request is skipped as unchanged.
      ++side;
      KIV_SetWindowSize(window, side, side);
      // When the other window was current, this is the first use of the resized surface.
      ASSERT_EQ(KIV_GL_MakeCurrent(window, context), 0) << KIV_GetError();
      clearTo(kBlue);
      EXPECT_EQ(pixelAt(side - 1, side - 1), kBlue);
    }
  }
  KIV_GL_DeleteContext(context);
}

TEST(Mesa, AnUnmatchableConfigLeavesVideoUsable) {
  const Started video(KIV_INIT_VIDEO);
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_DEPTH_SIZE, 200);
  // Finding no config is not an error to EGL: eglChooseConfig succeeds with a count of zero, hence
  // EGL_SUCCESS in the message.
  EXPECT_FAILS(makeWindow(), nullptr,
               "Couldn't find matching EGL config (call to eglChooseConfig failed, reporting an error of EGL_SUCCESS)");
  // The failed window must close what it opened, or the next attempt would start from a stale
  // library.
  EXPECT_EQ(open_libraries, 0);
  KIV_GL_ResetAttributes();
  EXPECT_NE(makeWindow(), nullptr);
}

TEST(Mesa, AHundredRoundsLeaveNothingBehind) {
  int after_first_round = 0;
  for (int round = 0; round < 100; ++round) {
    ASSERT_EQ(KIV_InitSubSystem(KIV_INIT_VIDEO), 0);
    KIV_Window* window = makeWindow();
    KIV_GLContext context = KIV_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << KIV_GetError();
    ASSERT_EQ(open_libraries, 2);
    KIV_GL_DeleteContext(context);
    KIV_DestroyWindow(window);
    KIV_QuitSubSystem(KIV_INIT_VIDEO);

    // The first round may leave allocations that last until KIV_Quit, so its total is the
    // baseline, and any growth in later rounds is a leak.
    if (round == 0) after_first_round = KIV_GetNumAllocations();
    ASSERT_EQ(KIV_GetNumAllocations(), after_first_round);
    ASSERT_EQ(open_libraries, 0);
  }
  KIV_Quit();
}

}  // namespace
}  // namespace kiv::test
