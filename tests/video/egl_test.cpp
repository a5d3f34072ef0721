/*
 * Runs the EGL layer against a fake library whose answers and recorded requests live in the shared
 * fake_egl record. A test sets the record, drives the layer through windows, contexts or direct
 * KIV_EGL calls, then compares the error text or what the fake was asked. Strings such as versions
 * and extensions are changed between calls, so it matters whether a change comes before or after
 * the library is loaded or a context is created. Setting fake_egl.failing to a function's name
 * makes that function refuse.
 */
#include "video/egl.h"

#include <dlfcn.h>

#include "fake_egl.h"
#include "fixture.h"

namespace kiv::test {
namespace {

using Attributes = std::vector<EGLint>;

class Egl : public VideoTest {
 protected:
  Egl() : VideoTest("offscreen") {}

  // Resets first, so each request starts from the defaults and nothing carries over from an
  // earlier one.
  static void set(std::initializer_list<Pair> attributes) {
    KIV_GL_ResetAttributes();
    for (const auto& [id, value] : attributes) EXPECT_EQ(KIV_GL_SetAttribute(id, value), 0);
  }

  static std::string failureOf(std::string message, std::string function) {
    return message + " (call to " + function + " failed, reporting an error of EGL_BAD_ALLOC)";
  }

 private:
  // Members are constructed after the VideoTest base, so these paths are in place only once its
  // constructor has run; the library is loaded later, by the tests.
  ScopedEnv egl_{"KIV_VIDEO_EGL_DRIVER", FAKE_EGL};
  ScopedEnv gl_{"KIV_VIDEO_GL_DRIVER", FAKE_EGL};
};

TEST_F(Egl, ALibraryThatWillNotDoIsReportedAndClosed) {
  const ScopedEnv gl("KIV_VIDEO_GL_DRIVER", INCOMPLETE_EGL);
  // The first library does not exist, the second is real but has no EGL functions, and the third
  // lacks a single one, which the error then names.
  const std::pair<const char*, const char*> cases[] = {
      {"libmissing.so", "Could not load EGL library"},
      {"libm.so.6", "Could not load EGL library"},
      {INCOMPLETE_EGL, "Could not retrieve EGL function eglSwapInterval"},
  };
  for (const auto& [library, error] : cases) {
    const ScopedEnv egl("KIV_VIDEO_EGL_DRIVER", library);
    EXPECT_FAILS(makeWindow(), nullptr, error);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident, so null
    // proves that the failed attempt closed what it had opened.
    EXPECT_EQ(dlopen(INCOMPLETE_EGL, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
  // The loop's EGL override has ended and the fixture's working path applies again, leaving the GL
  // library as the one that is missing.
  const ScopedEnv no_gl("KIV_VIDEO_GL_DRIVER", "libmissing.so");
  set({{KIV_GLATTRIBUTE_PROFILE_MASK, KIV_GLPROFILE_CORE}});
  EXPECT_FAILS(makeWindow(), nullptr, "Could not initialize OpenGL / GLES library");
  EXPECT_FAILS(KIV_GL_GetProcAddress("glFlush"), nullptr, "No GL driver has been loaded");
}

TEST_F(Egl, APathThatDoesNotLoadFallsBackSilently) {
  // The empty error matters as much as the result: a fallback that works must not leave the first
  // attempt's message behind.
  EXPECT_FAILS(KIV_GL_LoadLibrary("libmissing.so"), 0, "");
  EXPECT_EQ(KIV_GL_LoadLibrary(FAKE_EGL), 0);
  EXPECT_FAILS(KIV_EGL_LoadLibraryOnly(&device(), nullptr), -1, "EGL context already created");
  KIV_VideoQuit();  // Frees the record, but leaves the library to the application.
  EXPECT_EQ(fake_egl.terminations, 0);
}

TEST_F(Egl, EveryFailureToOpenAWindowLeavesVideoUsable) {
  // Two names exist for one function: eglQueryDevicesEXT refuses the lookup, whereas queryDevices
  // lets the lookup succeed and fails the call. The device column is a zero-based choice, so 0
  // picks the broken first device and 2 is out of range. Without a choice the devices are tried in
  // turn, hence the surface error naming display 0x2, the second one.
  const struct {
    const char* failing;
    const char* device;
    std::string error;
  } cases[] = {
      {"eglQueryDevicesEXT", nullptr,
       "eglQueryDevicesEXT is missing (EXT_device_enumeration not supported by the drivers?)"},
      {"eglGetPlatformDisplayEXT", nullptr,
       "eglGetPlatformDisplayEXT is missing (EXT_platform_base not supported by the drivers?)"},
      {"queryDevices", nullptr, "eglQueryDevicesEXT() failed"},
      {"getPlatformDisplay", nullptr, "Could not find a valid EGL device to initialize"},
      {"getPlatformDisplay", "1", "eglGetPlatformDisplayEXT() failed."},
      {"", "0", "Could not initialize EGL"},
      {"", "2", "Invalid EGL device is requested."},
      {"", "-1", "Invalid EGL device is requested."},
      {"eglChooseConfig", nullptr, failureOf("Couldn't find matching EGL config", "eglChooseConfig")},
      {"eglCreatePbufferSurface", nullptr, "Failed to created an offscreen surface (EGL display: 0x2)"},
  };
  fake_egl.device_works = {false, true};
  for (const auto& row : cases) {
    const ScopedEnv choice("KIV_HINT_EGL_DEVICE", row.device);
    fake_egl.failing = row.failing;
    EXPECT_FAILS(makeWindow(), nullptr, row.error);
    // A failed attempt must leave no record behind, or the next row would start from a half-open
    // library.
    EXPECT_EQ(device().egl_data, nullptr);
  }
  fake_egl.failing = "";
  fake_egl.terminations = 0;
  EXPECT_NE(makeWindow(), nullptr);
  EXPECT_EQ(fake_egl.terminations, 1);  // Of the device that does not work.
}

TEST_F(Egl, OpensANativeDisplay) {
  // Replaces the offscreen driver's device search with the path of a driver that has a native
  // display, which goes through eglGetDisplay.
  device().GL_LoadLibrary = [](KIV_VideoDevice* device, const char* path) {
    return KIV_EGL_LoadLibrary(device, path, EGL_DEFAULT_DISPLAY);
  };
  fake_egl.failing = "eglGetDisplay";
  EXPECT_FAILS(KIV_GL_LoadLibrary(nullptr), -1, "Could not get EGL display");
  fake_egl.failing = "eglInitialize";
  EXPECT_FAILS(KIV_GL_LoadLibrary(nullptr), -1, "Could not initialize EGL");
  EXPECT_FAILS(KIV_EGL_ChooseConfig(&device()), -1, "EGL not initialized");
  fake_egl.failing = "";
  ASSERT_NE(makeWindow(), nullptr);
  // The surface type is requested by the offscreen path only; there it asks for a pbuffer.
  EXPECT_THAT(fake_egl.config_attributes, testing::Not(testing::Contains(EGL_SURFACE_TYPE)));
}

TEST_F(Egl, TheVersionDecidesWhereEntryPointsComeFrom) {
  fake_egl.version = "1.4 vendor";
  KIV_GL_LoadLibrary(nullptr);
  // The fake returns a separate function here, not its exported glFlush, so the two sources can be
  // told apart by address.
  void* const from_egl = reinterpret_cast<void*>(eglGetProcAddress("glFlush"));
  EXPECT_THAT(KIV_GL_GetProcAddress("glFlush"), testing::AllOf(testing::NotNull(), testing::Ne(from_egl)));

  CapturedLog log;
  KIV_LogSetPriority(KIV_LOGCATEGORY_VIDEO, KIV_LOGPRIORITY_WARN);
  // The order counts: 1 has no minor part and cannot be parsed, and coming after 2.0 it must leave
  // lookups going through eglGetProcAddress.
  for (const char* version : {"2.0", "1"}) {
    fake_egl.version = version;
    KIV_EGL_ParseVersion(&device());
    EXPECT_EQ(KIV_GL_GetProcAddress("glFlush"), from_egl);
  }
  EXPECT_EQ(log.take(), Lines{"Could not parse EGL version string: 1"});
  KIV_LogResetPriorities();
}

TEST_F(Egl, ExtensionsAreWholeWordsAndCanBeHidden) {
  // X_abc is also the start of X_abcd, so a search that gave up after the first partial hit would
  // miss the real word behind it. The double space must not produce an empty word either.
  fake_egl.display_extensions = fake_egl.client_extensions = fake_egl.gl_extensions = "X_abcd  X_abc";
  KIV_GL_LoadLibrary(nullptr);
  const auto found = [](const char* name) {
    return std::string(KIV_EGL_HasExtension(&device(), KIV_EGLExtensionKind::Display, name) ? "d" : "") +
           (KIV_EGL_HasExtension(&device(), KIV_EGLExtensionKind::Client, name) ? "c" : "") +
           (KIV_GL_ExtensionSupported(name) ? "g" : "");
  };
  for (const char* name : {"X_abcd", "X_abc"}) EXPECT_EQ(found(name), "dcg");
  for (const char* name : {"X_ab", "_abc", "", "X_abcd  X_abc"}) EXPECT_EQ(found(name), "");
  // A variable named after the extension hides it from one list: 0 from GL, 1 from the display and
  // 2 from the client.
  for (const auto& [value, left] : {std::pair{"0", "dc"}, {"1", "cg"}, {"2", "dg"}}) {
    const ScopedEnv hidden("X_abc", value);
    EXPECT_EQ(found("X_abc"), left);
  }
  // From this version on, GL extensions are read one by one by index. The fake returns null for
  // index 0 and GL_indexed for index 1, so a null entry must be stepped over; X_abc, still in the
  // single string, is no longer found for GL.
  fake_egl.gl_version = "3.3 desktop";
  EXPECT_EQ(found("GL_indexed") + found("X_abc"), "gdc");
  fake_egl.gl_version = fake_egl.gl_extensions = fake_egl.client_extensions = nullptr;
  EXPECT_EQ(found("X_abc"), "d");
}

TEST_F(Egl, TheConfigWithTheFewestSpareBitsWinsUnlessTheRequestIsModest) {
  fake_egl.configs = {{10, 10, 10, 16}, {8, 8, 8, 24}, {5, 6, 5, 16}, {8, 8, 8, 16}, {8, 8, 8, 16}};
  KIV_GL_LoadLibrary(nullptr);
  const auto chosen_for = [](int red, int green, int blue) {
    set({{KIV_GLATTRIBUTE_RED_SIZE, red}, {KIV_GLATTRIBUTE_GREEN_SIZE, green}, {KIV_GLATTRIBUTE_BLUE_SIZE, blue}});
    EXPECT_EQ(KIV_EGL_ChooseConfig(&device()), 0);
    // The fake hands out addresses of its own entries, so the difference is the index of the
    // chosen one.
    return static_cast<FakeEglConfig*>(device().egl_data->config) - fake_egl.configs.data();
  };
  // A request of at most 5, 6, 5 prefers an 8, 8, 8 entry to the exact match. Index 3 beats index
  // 1 by having 8 fewer depth bits, and beats its twin at 4 by coming first.
  EXPECT_EQ(chosen_for(5, 6, 5), 3);
  // One more green bit ends that preference. The 5, 6, 5 entry is off by 1 bit, while 8, 8, 8 with
  // the same depth is off by 3 + 1 + 3 = 7.
  EXPECT_EQ(chosen_for(5, 7, 5), 2);
  fake_egl.configs = {{10, 10, 10, 16}, {5, 6, 5, 16}};
  // With no 8, 8, 8 entry to prefer, the spare bits decide again: 2 + 3 + 3 = 8 against 7 + 7 + 8
  // = 22.
  EXPECT_EQ(chosen_for(3, 3, 2), 1);
}

TEST_F(Egl, TheConfigRequestFollowsTheAttributes) {
  KIV_GL_LoadLibrary(nullptr);
  EXPECT_EQ(fake_egl.config_attributes, (Attributes{EGL_RED_SIZE, 3, EGL_GREEN_SIZE, 3, EGL_BLUE_SIZE, 2,
                                                    EGL_CONFIG_CAVEAT, EGL_NONE, EGL_DEPTH_SIZE, 16, EGL_SURFACE_TYPE,
                                                    EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT}));

  CapturedLog log;
  fake_egl.configs_are_slow = true;
  fake_egl.display_extensions = "EGL_KHR_create_context";
  // Each value gives away its attribute: 106 in the request can only come from attribute 6. The
  // major version becomes large as well, which turns the renderable type from ES2 to ES3.
  for (KIV_GLAttribute id = 0; id <= KIV_GLATTRIBUTE_MAJOR_VERSION; ++id) KIV_GL_SetAttribute(id, 100 + id);
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_FLOAT_BUFFERS, 1);
  // The fake now finds nothing while a caveat is requested, so this succeeds only by asking again
  // without it. The list compared below is that second request.
  EXPECT_EQ(KIV_EGL_ChooseConfig(&device()), 0);
  // clang-format off
  EXPECT_EQ(fake_egl.config_attributes, (Attributes{
      EGL_RED_SIZE, 100, EGL_GREEN_SIZE, 101, EGL_BLUE_SIZE, 102, EGL_ALPHA_SIZE, 103, EGL_BUFFER_SIZE, 104,
      EGL_DEPTH_SIZE, 106, EGL_STENCIL_SIZE, 107, EGL_SAMPLE_BUFFERS, 113, EGL_SAMPLES, 114,
      EGL_COLOR_COMPONENT_TYPE_EXT, EGL_COLOR_COMPONENT_TYPE_FLOAT_EXT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
      EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT_KHR}));
  // clang-format on
  EXPECT_EQ(log.take(), Lines{"KIV_EGL_ChooseConfig: found a slow EGL config"});
}

TEST_F(Egl, TheContextRequestFollowsTheAttributes) {
  constexpr EGLint kMajor = EGL_CONTEXT_MAJOR_VERSION_KHR;
  constexpr EGLint kMinor = EGL_CONTEXT_MINOR_VERSION_KHR;
  fake_egl.version = "1.4";
  KIV_Window* window = makeWindow();
  const auto request_for = [&](std::initializer_list<Pair> attributes) {
    set(attributes);
    // The context must be created before the recorded attributes are read; -1 marks a refusal,
    // which an empty list could not, since that is a valid request.
    return KIV_GL_CreateContext(window) ? fake_egl.context_attributes : Attributes{-1};
  };
  EXPECT_EQ(request_for({{KIV_GLATTRIBUTE_MAJOR_VERSION, 0}}), (Attributes{kMajor, 1}));
  // Without the extensions only the major version can be passed on. The no-error and debug wishes
  // are dropped quietly, but a minor version of 1 makes the creation fail.
  EXPECT_EQ(request_for({{KIV_GLATTRIBUTE_MAJOR_VERSION, 3}, {KIV_GLATTRIBUTE_NO_ERROR, 1}}), (Attributes{kMajor, 3}));
  EXPECT_EQ(request_for({{KIV_GLATTRIBUTE_CONTEXT_FLAGS, KIV_GLCONTEXTFLAG_DEBUG}}), (Attributes{kMajor, 2}));
  EXPECT_EQ(request_for({{KIV_GLATTRIBUTE_ES_PROFILE, 0}}), Attributes{});
  EXPECT_FAILS(request_for({{KIV_GLATTRIBUTE_MAJOR_VERSION, 3}, {KIV_GLATTRIBUTE_MINOR_VERSION, 1}}), Attributes{-1},
               "Could not create EGL context (context attributes are not supported)");

  fake_egl.display_extensions = "EGL_KHR_create_context EGL_KHR_create_context_no_error EGL_KHR_debug";
  EXPECT_EQ(request_for(
                {{KIV_GLATTRIBUTE_PROFILE_MASK, 1}, {KIV_GLATTRIBUTE_CONTEXT_FLAGS, 1}, {KIV_GLATTRIBUTE_NO_ERROR, 1}}),
            (Attributes{kMajor, 2, kMinor, 0, EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR, 1, EGL_CONTEXT_FLAGS_KHR, 1,
                        EGL_CONTEXT_OPENGL_NO_ERROR_KHR, 1}));
  EXPECT_EQ(fake_egl.shared, nullptr);
  // Has to be saved first, because creating a context also makes the new one current.
  KIV_GLContext current = KIV_GL_GetCurrentContext();
  request_for({{KIV_GLATTRIBUTE_SHARE_WITH_CURRENT_CONTEXT, 1}});
  EXPECT_EQ(fake_egl.shared, current);
}

TEST_F(Egl, AContextWithoutASurfaceIsReleasedUnlessGlAllowsIt) {
  KIV_Window* window = makeWindow();
  KIV_GLContext context = KIV_GL_CreateContext(window);
  EXPECT_EQ(KIV_EGL_MakeCurrent(&device(), EGL_NO_SURFACE, context), 0);
  EXPECT_EQ(fake_egl.current, nullptr);

  // Announced before the second context is created, so a check made at creation can see it.
  fake_egl.gl_extensions = "GL_OES_surfaceless_context";
  context = KIV_GL_CreateContext(window);
  EXPECT_EQ(KIV_GL_MakeCurrent(nullptr, context), 0);
  EXPECT_EQ(fake_egl.current, nullptr);  // The offscreen driver releases all the same.
  EXPECT_EQ(KIV_EGL_MakeCurrent(&device(), EGL_NO_SURFACE, context), 0);
  EXPECT_EQ(fake_egl.current, context);
}

TEST_F(Egl, FailingCallsAreNamed) {
  KIV_Window* window = makeWindow();
  fake_egl.failing = "eglCreateContext";
  EXPECT_FAILS(KIV_GL_CreateContext(window), nullptr, failureOf("Could not create EGL context", fake_egl.failing));
  fake_egl.failing = "eglMakeCurrent";
  EXPECT_FAILS(KIV_GL_CreateContext(window), nullptr,
               failureOf("Unable to make EGL context current", fake_egl.failing));
  // The context had been created when making it current failed, so it has to be destroyed again.
  EXPECT_EQ(fake_egl.contexts, 0);

  fake_egl.failing = "eglSwapBuffers";
  KIV_GL_CreateContext(window);
  EXPECT_FAILS(KIV_SwapWindowChecked(window), -1,
               failureOf("unable to show color buffer in an OS-native window", fake_egl.failing));
  EXPECT_EQ(KIV_GL_SetSwapInterval(2), 0);
  fake_egl.failing = "eglSwapInterval";
  EXPECT_FAILS(KIV_GL_SetSwapInterval(1), -1, failureOf("Unable to set the EGL swap interval", fake_egl.failing));
  // Refused before EGL is reached: eglSwapInterval is still set to fail, yet the message is a
  // different one. Neither failure may alter the stored interval, which stays 2.
  EXPECT_FAILS(KIV_GL_SetSwapInterval(-1), -1, "Late swap tearing currently unsupported");
  EXPECT_EQ(KIV_GL_GetSwapInterval(), 2);
  EXPECT_FAILS(KIV_EGL_SetError("Oh", "f", 0x300F), -1, "Oh (call to f failed, reporting an error of 0x300f)");

  // Codes without a known name are printed as eight hexadecimal digits.
  for (const auto& [code, name] :
       {std::pair{0x500, "GL_INVALID_ENUM"}, {0x501, "GL_INVALID_VALUE"}, {0x50A, "0000050A"}}) {
    int bits = 0;
    fake_egl.gl_error = code;
    EXPECT_FAILS(KIV_GL_GetAttribute(KIV_GLATTRIBUTE_BUFFER_SIZE, &bits), -1, std::string("OpenGL error: ") + name);
  }
}

}  // namespace
}  // namespace kiv::test
