/*
 * Bounce: a small KIV application to start from. A tap or a click drops a ball, space pauses and escape quits.
 *
 *   bounce [--frames N] [--picture FILE.png]
 *
 * With --frames it ends by itself, and with --picture it saves its last frame.
 */
#include <stdlib.h>
#include <string.h>

#include "KIV.h"
#include "png.h"
#include "scene.h"

typedef struct Options {
  int frames; /* 0 runs until the user quits. */
  const char* picture;
} Options;

static Options parse_options(int argc, char* argv[]) {
  Options options = {0, NULL};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--frames") == 0) options.frames = atoi(argv[i + 1]);
    if (strcmp(argv[i], "--picture") == 0) options.picture = argv[i + 1];
  }
  return options;
}

/* Returns false when it is time to quit. */
static KIV_Bool handle_events(Scene* scene) {
  KIV_Event event;
  while (KIV_PollEvent(&event)) {
    switch (event.type) {
      case KIV_QUIT: return KIV_FALSE;
      case KIV_KEYDOWN:
        if (event.keyboard.keysym.keycode == KIV_KEYCODE_ESCAPE) return KIV_FALSE;
        if (event.keyboard.keysym.keycode == KIV_KEYCODE_SPACE) scene->paused = !scene->paused;
        break;
      case KIV_MOUSEBUTTONDOWN: /* A finger counts as a mouse, and the position is already in the scene's units. */
        scene_drop_ball(scene, (float)event.mouse_button.x, (float)event.mouse_button.y);
        break;
      default: break;
    }
  }
  return KIV_TRUE;
}

/* Reads the frame back, which must happen before it is presented. */
static int save_picture(KIV_Renderer* renderer, const char* path) {
  KIV_Rect all = {0, 0, 0, 0};
  if (KIV_GetRendererOutputSize(renderer, &all.w, &all.h) < 0) return -1;
  KIV_Surface* picture = KIV_CreateRGBSurfaceWithFormat(0, all.w, all.h, 0, KIV_PIXELFORMAT_RGB24);
  if (!picture) return -1;
  int result = KIV_RenderReadPixels(renderer, &all, KIV_PIXELFORMAT_RGB24, picture->pixels, picture->pitch);
  if (result == 0) result = png_save(picture, path);
  if (result == 0) KIV_Log("The picture is in %s", path);
  KIV_FreeSurface(picture);
  return result;
}

static int play(KIV_Renderer* renderer, Sound* sound, Options options) {
  Scene scene;
  if (KIV_RenderSetLogicalSize(renderer, SCENE_WIDTH, SCENE_HEIGHT) < 0) return -1;
  if (scene_init(&scene, renderer) < 0) return -1;

  uint32_t then = KIV_GetTicks();
  for (int frame = 1;; ++frame) {
    const KIV_Bool is_last = !handle_events(&scene) || frame == options.frames;
    const uint32_t now = KIV_GetTicks();
    scene_advance(&scene, (float)(now - then) / 1000, sound);
    then = now;

    scene_draw(&scene, renderer);
    if (is_last) return options.picture ? save_picture(renderer, options.picture) : 0;
    KIV_RenderPresent(renderer);
  }
}

int main(int argc, char* argv[]) {
  KIV_Window* window = NULL;
  KIV_Renderer* renderer = NULL;
  Sound sound;

  KIV_SetMainReady(); /* On a device the Java glue has done this already. */
  sound_open(&sound);
  if (KIV_Init(KIV_INIT_VIDEO) == 0) {
    window = KIV_CreateWindow("Bounce", KIV_POS_UNDEFINED, KIV_POS_UNDEFINED, SCENE_WIDTH, SCENE_HEIGHT, 0);
  }
  if (window) renderer = KIV_CreateRenderer(window, -1, 0);
  const KIV_Bool ok =
      renderer && KIV_RenderSetVSync(renderer, 1) == 0 && play(renderer, &sound, parse_options(argc, argv)) == 0;
  if (!ok) KIV_Log("Bounce failed: %s", KIV_GetError());

  sound_close(&sound);
  if (renderer) KIV_DestroyRenderer(renderer); /* Its textures go with it. */
  if (window) KIV_DestroyWindow(window);
  KIV_Quit();
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
