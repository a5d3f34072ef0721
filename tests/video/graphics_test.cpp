// The driver-independent side of OpenGL, Vulkan and Metal.
#include <cstring>
#include <thread>

#include "fixture.h"
#include "video/vulkan_helpers.h"

namespace kiv::test {
namespace {

using NoGraphics = VideoTest;

// Its address serves as a context, a Vulkan instance, a foreign window and whatever other opaque
// handle a test needs. The value it holds plays no part.
int token;
const KIV_GLContext kContext = &token;

// Gives the dummy driver enough GL and Vulkan for the shared code to run. With these fakes in
// place a window made without flags becomes an OpenGL window and counts as a user of the GL
// library, which the load counts below rely on.
class Graphics : public VideoTest {
 protected:
  Graphics() {
    FAKE(GL_LoadLibrary, 0);
    FAKE(GL_UnloadLibrary);
    FAKE(GL_CreateContext, kContext);
    FAKE(GL_MakeCurrent, 0);
    FAKE(GL_SwapWindow, 0);
    FAKE(GL_DeleteContext);
    FAKE(Vulkan_LoadLibrary, 0);
    FAKE(Vulkan_UnloadLibrary);
    FAKE(Vulkan_CreateSurface, true);
  }

  // GL comes first and Vulkan second, so {3, 1} means three users of GL and one of Vulkan.
  static Pair loadCounts() { return {device().gl_library.load_count, device().vulkan.load_count}; }
};

int attribute(KIV_GLAttribute id) {
  // No test expects -7, so an output that was not written stands out.
  int value = -7;
  EXPECT_EQ(KIV_GL_GetAttribute(id, &value), 0) << id;
  return value;
}

TEST_F(NoGraphics, EverythingIsRefused) {
  const auto no_dynamic = [](std::string api) {
    return "No dynamic " + api + " support in current KIV video driver (dummy)";
  };
  KIV_Window* window = makeWindow();
  unsigned count = 0;
  EXPECT_FAILS(KIV_GL_LoadLibrary(nullptr), -1, no_dynamic("OpenGL"));
  EXPECT_FAILS(KIV_GL_GetProcAddress("glClear"), nullptr, no_dynamic("GL"));
  EXPECT_FAILS(KIV_GL_CreateContext(window), nullptr, "The specified window isn't an OpenGL window");
  // Nothing is current, so letting go of the current context is already done and succeeds without
  // asking the driver.
  EXPECT_FAILS(KIV_GL_MakeCurrent(window, nullptr), 0, "");
  EXPECT_REFUSES(KIV_GL_DeleteContext(kContext), "");
  // Neither a null name nor a real one is reported as supported when there is no GL to ask.
  EXPECT_FALSE(KIV_GL_ExtensionSupported(nullptr) || KIV_GL_ExtensionSupported("GL_OES_mapbuffer"));
  EXPECT_FAILS(KIV_Vulkan_LoadLibrary(nullptr), -1, no_dynamic("Vulkan"));
  EXPECT_FAILS(KIV_Vulkan_GetInstanceExtensions(nullptr, &count, nullptr), KIV_FALSE, no_dynamic("Vulkan"));
  EXPECT_FAILS(KIV_Vulkan_GetVkGetInstanceProcAddr(), nullptr, "No Vulkan loader has been loaded");
  EXPECT_FAILS(KIV_Vulkan_CreateSurface(window, &token, nullptr), KIV_FALSE,
               "The specified window isn't a Vulkan window");
  EXPECT_FAILS(KIV_Metal_CreateView(window), nullptr, kUnsupported);
  EXPECT_FAILS(KIV_Metal_GetLayer(&token), nullptr, "Metal is not supported.");
  // A refused view must not leave its flag on the window.
  EXPECT_FALSE(window->has(KIV_WINDOW_METAL));
}

// Each row gives the value before, the value set and the value read afterwards, which can differ:
// an accumulation size of 8 reads as 0 here. The rows share their state, so their order counts.
// Setting the profile mask to 2 is why the ES profile first reads 0; setting that to 9 selects ES,
// and it then reads 1.
TEST_F(NoGraphics, AttributesAreCheckedStoredAndReset) {
  const struct {
    KIV_GLAttribute id;
    int initial, set, read;
  } cases[] = {
      {KIV_GLATTRIBUTE_DOUBLE_BUFFER, 1, 0, 0},      {KIV_GLATTRIBUTE_ACCUM_BLUE_SIZE, 0, 8, 0},
      {KIV_GLATTRIBUTE_ACCELERATED_VISUAL, 1, 0, 0}, {KIV_GLATTRIBUTE_RETAINED_BACKING, 1, 5, 5},
      {KIV_GLATTRIBUTE_MAJOR_VERSION, 2, 3, 3},      {KIV_GLATTRIBUTE_MINOR_VERSION, 0, 1, 1},
      {KIV_GLATTRIBUTE_CONTEXT_FLAGS, 0, 15, 15},    {KIV_GLATTRIBUTE_PROFILE_MASK, 4, 2, 2},
      {KIV_GLATTRIBUTE_ES_PROFILE, 0, 9, 1},         {KIV_GLATTRIBUTE_NO_ERROR, 0, 1, 1},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(attribute(row.id), row.initial) << row.id;
    EXPECT_EQ(KIV_GL_SetAttribute(row.id, row.set), 0);
    EXPECT_EQ(attribute(row.id), row.read) << row.id;
  }

  int value = 1;
  // This attribute can be set but not read, and the failed read clears the caller's value.
  EXPECT_EQ(KIV_GL_SetAttribute(KIV_GLATTRIBUTE_RESET_NOTIFICATION, 1), 0);
  EXPECT_FAILS(KIV_GL_GetAttribute(KIV_GLATTRIBUTE_RESET_NOTIFICATION, &value), -1, "Unknown OpenGL attribute");
  EXPECT_EQ(value, 0);
  EXPECT_FAILS(KIV_GL_GetAttribute(KIV_GLATTRIBUTE_STEREO, nullptr), -1, invalid("value"));
  EXPECT_FAILS(KIV_GL_SetAttribute(28, 0), -1, "Unknown OpenGL attribute");
  EXPECT_FAILS(KIV_GL_SetAttribute(KIV_GLATTRIBUTE_CONTEXT_FLAGS, -1), -1, "Unknown OpenGL context flag -1");
  EXPECT_FAILS(KIV_GL_SetAttribute(KIV_GLATTRIBUTE_PROFILE_MASK, 3), -1, "Unknown OpenGL context profile 3");
  // The ES row changed the mask from 2 to ES, and the refused 3 has left it there.
  EXPECT_EQ(attribute(KIV_GLATTRIBUTE_PROFILE_MASK), KIV_GLPROFILE_ES);

  // The driver's hook receives the defaults already filled in and adjusts them: major version 2
  // becomes 4, and minor stays 0.
  device().GL_DefaultProfileConfig = [](KIV_VideoDevice*, int*, int* major, int*) { *major += 2; };
  KIV_GL_ResetAttributes();
  EXPECT_EQ(Pair(attribute(KIV_GLATTRIBUTE_MAJOR_VERSION), attribute(KIV_GLATTRIBUTE_MINOR_VERSION)), Pair(4, 0));
}

TEST_F(Graphics, LibrariesAreLoadedForTheFirstUserAndUnloadedAfterTheLast) {
  // The faked load does not record a path, so the test does. Later loads compare their name with
  // it, which lets "one.so" join and turns "two.so" away.
  std::strcpy(device().gl_library.path, "one.so");
  EXPECT_EQ(KIV_GL_LoadLibrary("one.so"), 0);
  EXPECT_EQ(KIV_GL_LoadLibrary("one.so"), 0);
  EXPECT_FAILS(KIV_GL_LoadLibrary("two.so"), -1, "OpenGL library already loaded");
  KIV_Window* gl = makeWindow();
  KIV_Window* vulkan = makeWindow(KIV_WINDOW_VULKAN);
  EXPECT_FAILS(KIV_Vulkan_LoadLibrary("two.so"), -1, "Vulkan loader library already loaded");
  // Two loads by name and the GL window make three. The refused loads add nothing.
  EXPECT_EQ(loadCounts(), Pair(3, 1));
  KIV_DestroyWindow(gl);
  KIV_DestroyWindow(vulkan);
  // Destroying the window left a count of two, so the third call is one too many. It must neither
  // reach the driver nor take the count below zero.
  for (int i = 0; i < 3; ++i) KIV_GL_UnloadLibrary();
  EXPECT_EQ(takeCalls(),
            (Lines{"GL_LoadLibrary one.so", "Vulkan_LoadLibrary", "Vulkan_UnloadLibrary", "GL_UnloadLibrary"}));
  EXPECT_EQ(loadCounts(), Pair(0, 0));
}

TEST_F(Graphics, FailedCreationsGiveTheirCountsBack) {
  // Makes a foreign window ask for GL, so that this way of creating also has a library count to
  // return.
  const ScopedEnv gl("KIV_VIDEO_FOREIGN_WINDOW_OPENGL", "1");
  FAKE(CreateWindowFrom, 0);
  // The unary plus turns both lambdas into plain function pointers of one type, which the braced
  // list needs to deduce its element type.
  for (const auto create : {+[] { return makeWindow(); }, +[] { return KIV_CreateWindowFrom(&token); }}) {
    const FailingAllocation refusal(1);
    EXPECT_FAILS(create(), nullptr, kOutOfMemory);
  }
  {
    const ScopedEnv vulkan("KIV_VIDEO_FOREIGN_WINDOW_VULKAN", "1");
    EXPECT_FAILS(KIV_CreateWindowFrom(&token), nullptr, "Vulkan and OpenGL not supported on same window");
  }
  FAKE(CreateWindowFrom, KIV_SetError("Not a window"));
  EXPECT_FAILS(KIV_CreateWindowFrom(&token), nullptr, "Not a window");
  // Checked once at the end, so a count kept by any of the failures above shows here.
  EXPECT_EQ(loadCounts(), Pair(0, 0));
}

TEST_F(Graphics, AForeignWindowIsRecreatedWithoutTheDriver) {
  const ScopedEnv vulkan("KIV_VIDEO_FOREIGN_WINDOW_VULKAN", "1");
  FAKE(CreateWindowFrom, 0);
  // These two are faked to prove that they are not called: the log below has neither, since a
  // foreign window is not the library's to destroy or create. Just the graphics library changes,
  // with the old one unloaded before the new one is loaded.
  FAKE(CreateWindow, 0);
  FAKE(DestroyWindow);
  KIV_Window* window = KIV_CreateWindowFrom(&token);
  EXPECT_EQ(KIV_GetWindowFlags(window), KIV_WINDOW_FOREIGN | KIV_WINDOW_VULKAN);
  EXPECT_EQ(KIV_RecreateWindowWithFlags(window, KIV_WINDOW_OPENGL | KIV_WINDOW_HIDDEN), 0);
  EXPECT_EQ(KIV_GetWindowFlags(window), KIV_WINDOW_FOREIGN | KIV_WINDOW_OPENGL | KIV_WINDOW_HIDDEN);
  EXPECT_EQ(takeCalls(),
            (Lines{"Vulkan_LoadLibrary", "CreateWindowFrom #1", "Vulkan_UnloadLibrary", "GL_LoadLibrary"}));
}

TEST_F(Graphics, AFailedRecreationLeavesNeitherFlagNorCountNorContext) {
  // This window keeps a GL count of its own throughout. The other one's changes therefore move the
  // count between 1 and 2, and the library stays loaded.
  makeWindow();
  KIV_Window* window = makeWindow();
  KIV_GL_CreateContext(window);
  FAKE(DestroyWindow);
  FAKE(Vulkan_LoadLibrary, KIV_SetError("No loader"));
  settle();
  EXPECT_FAILS(KIV_RecreateWindowWithFlags(window, KIV_WINDOW_VULKAN), -1, "No loader");
  // The context has to be released while its window still exists, so that call comes before the
  // window is destroyed.
  EXPECT_EQ(takeCalls(), (Lines{"GL_MakeCurrent none", "DestroyWindow #2", "Vulkan_LoadLibrary"}));
  EXPECT_EQ(KIV_GL_GetCurrentContext(), nullptr);
  // The GL flag went with the old window and Vulkan did not replace it, so there is nothing to
  // create a context for.
  EXPECT_EQ(KIV_GL_CreateContext(window), nullptr);

  FAKE(CreateWindow, KIV_SetError("No surface"));
  // Here the library is counted before the driver fails to create the window. The count must be
  // returned at once and the flag dropped, or destroying the window would return it a second time.
  // The 1 left at the end belongs to the first window.
  EXPECT_FAILS(KIV_RecreateWindowWithFlags(window, KIV_WINDOW_OPENGL), -1, "No surface");
  KIV_DestroyWindow(window);
  EXPECT_EQ(loadCounts(), Pair(1, 0));
}

TEST_F(Graphics, OnlyChangesOfTheCurrentContextReachTheDriver) {
  KIV_Window* first = makeWindow();
  KIV_Window* second = makeWindow();
  EXPECT_FAILS(KIV_GL_SetSwapInterval(1), -1, "No OpenGL context has been made current");
  ASSERT_EQ(KIV_GL_CreateContext(first), kContext);
  EXPECT_FAILS(KIV_GL_SetSwapInterval(1), -1, "Setting the swap interval is not supported");
  settle();
  // The pair is current already, so this succeeds without a driver call and is absent from the log
  // below.
  EXPECT_EQ(KIV_GL_MakeCurrent(first, kContext), 0);
  EXPECT_FAILS(KIV_GL_MakeCurrent(nullptr, kContext), -1,
               "Use of OpenGL without a window is not supported on this platform");
  EXPECT_FAILS(KIV_SwapWindowChecked(second), -1, "The specified window has not been made current");
  EXPECT_EQ(KIV_GL_MakeCurrent(second, kContext), 0);
  KIV_GL_SwapWindow(second);
  // Deleting the current context releases it first, which is the "GL_MakeCurrent none" in the log.
  KIV_GL_DeleteContext(kContext);
  EXPECT_EQ(takeCalls(), (Lines{"GL_MakeCurrent #2", "GL_SwapWindow #2", "GL_MakeCurrent none", "GL_DeleteContext"}));

  // The driver's own result comes back unchanged, and the pair it refused is not recorded as
  // current.
  FAKE(GL_MakeCurrent, -5);
  EXPECT_EQ(KIV_GL_MakeCurrent(first, kContext), -5);
  EXPECT_EQ(KIV_GL_GetCurrentWindow(), nullptr);
}

TEST_F(Graphics, WhatIsCurrentBelongsToOneThreadAndOneDevice) {
  KIV_Window* mine = makeWindow();
  KIV_Window* theirs = makeWindow();
  KIV_GL_CreateContext(mine);
  // The other thread starts with nothing current, even though this one has a context bound, and
  // binding a window there must not disturb this thread. Joining at once keeps the two from
  // running side by side.
  const auto bind_on_another_thread = [&] {
    std::thread([&] {
      EXPECT_EQ(KIV_GL_GetCurrentContext(), nullptr);
      EXPECT_EQ(KIV_SwapWindowChecked(mine), -1);
      EXPECT_EQ(KIV_GL_MakeCurrent(theirs, kContext), 0);
      // Has to be called on the thread whose storage it releases, hence inside the lambda.
      KIV_TLSCleanup();
    }).join();
  };
  bind_on_another_thread();
  EXPECT_EQ(KIV_GL_GetCurrentWindow(), mine);
  // Destroying the current window also ends the hold on its context.
  KIV_DestroyWindow(mine);
  EXPECT_EQ(KIV_GL_GetCurrentContext(), nullptr);

  // With this set, a context may be current without a window, a call that is otherwise refused.
  device().gl_allow_no_surface = true;
  EXPECT_EQ(KIV_GL_MakeCurrent(nullptr, kContext), 0);
  EXPECT_EQ(KIV_GL_GetCurrentContext(), kContext);
  // Starting video again replaces the device, and a context bound under the old one no longer
  // counts as current.
  KIV_VideoInit(nullptr);
  EXPECT_EQ(KIV_GL_GetCurrentContext(), nullptr);
}

TEST_F(Graphics, VulkanCallsAreCheckedAndForwarded) {
  // The faked load finds no entry point, so the test supplies the one that the getter hands out.
  device().vulkan.get_instance_proc_addr = &token;
  device().Vulkan_GetInstanceExtensions = [](KIV_VideoDevice*, KIV_Window*, unsigned* count, const char** names) {
    constexpr const char* kNames[] = {"a", "b"};
    return KIV_Vulkan_CopyExtensionNames(count, names, 2, kNames);
  };
  KIV_Window* window = makeWindow(KIV_WINDOW_VULKAN);
  EXPECT_EQ(KIV_Vulkan_GetVkGetInstanceProcAddr(), &token);
  // Room for one name is too little for the two on offer. The later call without an array sets the
  // count to 2, which is then enough for the listing.
  unsigned count = 1;
  const char* names[2] = {};
  EXPECT_FAILS(KIV_Vulkan_GetInstanceExtensions(window, nullptr, names), KIV_FALSE, invalid("count"));
  EXPECT_FAILS(KIV_Vulkan_GetInstanceExtensions(window, &count, names), KIV_FALSE,
               "Output array for KIV_Vulkan_GetInstanceExtensions needs to be at least 2 big");
  EXPECT_TRUE(KIV_Vulkan_GetInstanceExtensions(nullptr, &count, nullptr));
  EXPECT_TRUE(KIV_Vulkan_GetInstanceExtensions(window, &count, names));
  EXPECT_STREQ(names[1], "b");

  KIV_VulkanSurface surface = 0;
  EXPECT_FAILS(KIV_Vulkan_CreateSurface(window, nullptr, &surface), KIV_FALSE, invalid("instance"));
  EXPECT_FAILS(KIV_Vulkan_CreateSurface(window, &token, nullptr), KIV_FALSE, invalid("surface"));
  EXPECT_TRUE(KIV_Vulkan_CreateSurface(window, &token, &surface));
}

TEST_F(Graphics, AMetalViewEndsAWindowsUseOfGl) {
  FAKE(Metal_CreateView, kContext);
  FAKE(Metal_GetLayer, kContext);
  FAKE(Metal_DestroyView);
  KIV_Window* window = makeWindow(KIV_WINDOW_HIDDEN);
  // Drops the GL load made with the window, so the log begins with the view.
  settle();
  KIV_MetalView view = KIV_Metal_CreateView(window);
  EXPECT_EQ(KIV_GetWindowFlags(window), KIV_WINDOW_HIDDEN | KIV_WINDOW_METAL);
  EXPECT_FAILS(KIV_Metal_GetLayer(nullptr), nullptr, invalid("view"));
  EXPECT_NE(KIV_Metal_GetLayer(view), nullptr);
  // Null views are stopped before the driver: the log has one Metal_GetLayer and one
  // Metal_DestroyView, both from the real view.
  KIV_Metal_DestroyView(nullptr);
  KIV_Metal_DestroyView(view);
  EXPECT_EQ(takeCalls(), (Lines{"GL_UnloadLibrary", "Metal_CreateView #1", "Metal_GetLayer", "Metal_DestroyView"}));
}

// Stands in for the Vulkan function, which is called twice: without an array to get the count,
// then with one to fill it. The results are template arguments because a plain function pointer
// cannot carry them, and each call can be made to fail on its own.
template <VkResult kCounting, VkResult kListing>
VkResult enumerateTwo(const char*, uint32_t* count, VkExtensionProperties* extensions) {
  *count = 2;
  // Filling the second entry shows that the list has room for both.
  if (extensions) std::strcpy(extensions[1].extensionName, "VK_KHR_surface");
  return extensions ? kListing : kCounting;
}

TEST(VulkanHelpers, ListExtensionsAndNameFailures) {
  const LeakCheck leaks;
  const std::string failed = "Getting Vulkan extensions failed: vkEnumerateInstanceExtensionProperties returned ";
  uint32_t count = 0;
  EXPECT_FAILS(
      KIV_Vulkan_EnumerateInstanceExtensions(enumerateTwo<VK_ERROR_INCOMPATIBLE_DRIVER, VK_SUCCESS>, &count), nullptr,
      "You probably don't have a working Vulkan driver installed. " + failed + "VK_ERROR_INCOMPATIBLE_DRIVER(-9)");
  // VK_INCOMPLETE is positive and no error to Vulkan, but a partial list is treated as a failure.
  // The advice about the driver is missing here, as it belongs to the incompatible driver's code.
  EXPECT_FAILS(KIV_Vulkan_EnumerateInstanceExtensions(enumerateTwo<VK_SUCCESS, VK_INCOMPLETE>, &count), nullptr,
               failed + "VK_INCOMPLETE(5)");
  // Declared after the leak check, so the list is released before the check ends.
  const Buffer<VkExtensionProperties> list(
      KIV_Vulkan_EnumerateInstanceExtensions(enumerateTwo<VK_SUCCESS, VK_SUCCESS>, &count));
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(list[1].extensionName, "VK_KHR_surface");
  // The sign chooses the fallback name: a negative code is an error, a positive one is not.
  EXPECT_STREQ(KIV_Vulkan_ResultName(static_cast<VkResult>(-14)), "VK_ERROR_<Unknown>");
  EXPECT_STREQ(KIV_Vulkan_ResultName(static_cast<VkResult>(6)), "VK_<Unknown>");
}

}  // namespace
}  // namespace kiv::test
