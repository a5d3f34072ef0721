// A watcher on the application's thread that answers a window's showing or hiding, or the steps of the application's
// life, by destroying the window or by stopping video, while the call that posted the event still has work to do.
// Another window that the watcher makes then may get the address of the one destroyed, and after a restart its id.
#include "KIV_render.h"
#include "fixture.h"
#include "support/allocator.h"

namespace kiv::test {
namespace {

struct Answer {
  const char* name;
  // Returns the window that it made, if any.
  KIV_Window* (*answer)(KIV_Window* window);
  bool makes = false;
};

// Makes a window at the address of the one that `destroy` destroys.
KIV_Window* makeInPlaceOf(KIV_Window* window, void (*destroy)(KIV_Window*)) {
  const uint32_t id = window->id;
  const ReusedBlock block(window, sizeof(KIV_Window));
  destroy(window);
  if (!KIV_CurrentVideoDevice() && KIV_Init(KIV_INIT_VIDEO) < 0) return nullptr;  // Video may not start now.
  const bool destroyed = KIV_GetWindowFromID(id) != window;
  KIV_Window* made = KIV_CreateWindow("", 0, 0, 8, 8, 0);
  if (destroyed) {
    EXPECT_EQ(made, window) << "made elsewhere";
  }
  return made;
}

struct Posting {
  const char* name;
  uint8_t event;
  KIV_WindowFlags flags;  // Of the window made first.
  // Returns the window, or what it made.
  KIV_Window* (*call)(KIV_Window* window);
  bool makes_its_own = false;
  bool stops_video = false;  // And so takes every window, the watcher's too.
};

constexpr KIV_Window* kNone = nullptr;

const Answer kAnswers[] = {
    {"Destroys", [](KIV_Window* window) { return KIV_DestroyWindow(window), kNone; }},
    {"Quits", [](KIV_Window*) { return KIV_Quit(), kNone; }},
    {"Replaces", [](KIV_Window* window) { return makeInPlaceOf(window, KIV_DestroyWindow); }, true},
    {"Restarts", [](KIV_Window* window) { return makeInPlaceOf(window, [](KIV_Window*) { KIV_Quit(); }); }, true},
};

const Posting kPostings[] = {
    {"Destroying", KIV_WINDOWEVENT_HIDDEN, 0, [](KIV_Window* window) { return KIV_DestroyWindow(window), window; }},
    {"Hiding", KIV_WINDOWEVENT_HIDDEN, 0, [](KIV_Window* window) { return KIV_HideWindow(window), window; }},
    {"Showing", KIV_WINDOWEVENT_SHOWN, KIV_WINDOW_HIDDEN,
     [](KIV_Window* window) { return KIV_ShowWindow(window), window; }},
    {"Creating", KIV_WINDOWEVENT_SHOWN, 0,
     [](KIV_Window*) {
       KIV_Window* made = KIV_CreateWindow("", 0, 0, 8, 8, 0);
       EXPECT_EQ(made, nullptr);
       return made;
     },
     true},
    // The GL drivers fail here, and the window is remade with the flags that it had.
    {"MakingARendererHides", KIV_WINDOWEVENT_HIDDEN, 0,
     [](KIV_Window* window) {
       EXPECT_EQ(KIV_CreateRenderer(window, -1, 0), nullptr);
       return window;
     }},
    {"MakingARendererShows", KIV_WINDOWEVENT_SHOWN, 0,
     [](KIV_Window* window) {
       EXPECT_EQ(KIV_CreateRenderer(window, -1, 0), nullptr);
       return window;
     }},
    {"StoppingVideo", KIV_WINDOWEVENT_HIDDEN, 0, [](KIV_Window* window) { return KIV_VideoQuit(), window; }, false,
     true},
    {"ResigningActive", KIV_WINDOWEVENT_MINIMIZED, 0,
     [](KIV_Window* window) { return KIV_OnApplicationWillResignActive(), window; }},
    {"BecomingActive", KIV_WINDOWEVENT_RESTORED, 0,
     [](KIV_Window* window) {
       KIV_OnApplicationWillResignActive();
       KIV_OnApplicationDidBecomeActive();
       return window;
     }},
};

struct Case {
  const Posting* posting;
  const Answer* answer;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Posting& posting : kPostings) {
    for (const Answer& answer : kAnswers) {
      if (!posting.stops_video || !answer.makes) cases.push_back({&posting, &answer});
    }
  }
  return cases;
}

class WindowAnswers : public VideoTest, public testing::WithParamInterface<Case> {};

// The call leaves alone a window that the watcher made, though it may have the address and id of the call's window.
TEST_P(WindowAnswers, LeaveTheCallNothingToUse) {
  const auto [posting, answer] = GetParam();
  struct Watch {
    const Case& what;
    int answered = 0;
    bool answering = false;
    KIV_Window* made = nullptr;
    uint32_t made_id = 0;
    KIV_WindowFlags made_flags = 0;
  } watch{GetParam()};
  const auto watcher = [](void* data, KIV_Event* event) {
    auto& watched = *static_cast<Watch*>(data);
    if (watched.answering || event->type != KIV_WINDOWEVENT || event->window.event != watched.what.posting->event) {
      return 0;
    }
    if (watched.answered++ > 0) return 0;
    watched.answering = true;
    watched.made = watched.what.answer->answer(KIV_GetWindowFromID(event->window.windowid));
    watched.made_id = KIV_GetWindowID(watched.made);
    watched.made_flags = KIV_GetWindowFlags(watched.made);
    watched.answering = false;
    return 0;
  };
  KIV_Window* window = posting->makes_its_own ? nullptr : makeWindow(posting->flags);
  KIV_AddEventWatch(watcher, &watch);
  KIV_Window* used = posting->call(window);
  EXPECT_EQ(watch.answered, 1);
  EXPECT_EQ(KIV_AnyWindowExists(), watch.made != nullptr);
  if (watch.made) {
    EXPECT_EQ(KIV_GetWindowFromID(watch.made_id), watch.made) << "destroyed";
    EXPECT_EQ(KIV_GetWindowFlags(watch.made), watch.made_flags);
    EXPECT_EQ(KIV_GetRenderer(watch.made), nullptr);
    EXPECT_TRUE(!posting->makes_its_own || !used) << "returned the watcher's window";
  }
  KIV_DestroyWindow(watch.made ? watch.made : used);  // The call's window is gone: this is harmless.
  KIV_DelEventWatch(watcher, &watch);
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowAnswers, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.posting->name) + info.param.answer->name;
                         });

using VideoStop = VideoTest;

TEST_F(VideoStop, CannotBeUndoneByTheWatchersOfItsLastEvents) {
  makeWindow();
  static std::vector<std::string> starts;
  const auto restart = [](void*, KIV_Event* event) {
    if (event->type != KIV_WINDOWEVENT || event->window.event != KIV_WINDOWEVENT_HIDDEN) return 0;
    starts.emplace_back(KIV_VideoInit(nullptr) < 0 ? KIV_GetError() : "started");
    return 0;
  };
  KIV_AddEventWatch(restart, nullptr);
  KIV_VideoQuit();
  KIV_DelEventWatch(restart, nullptr);
  EXPECT_EQ(starts, std::vector<std::string>{"Video cannot start while it stops"});
  EXPECT_EQ(KIV_CurrentVideoDevice(), nullptr);
}

}  // namespace
}  // namespace kiv::test
