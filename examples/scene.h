/* The game: beach balls that bounce in front of some hills. */
#ifndef SCENE_H
#define SCENE_H

#include "KIV.h"
#include "sound.h"

enum { SCENE_WIDTH = 800, SCENE_HEIGHT = 450, SCENE_MAX_BALLS = 64 };

typedef struct Ball {
  KIV_FPoint center;
  KIV_FPoint velocity; /* Units a second. */
  float radius;
  float angle; /* Degrees. */
  KIV_Color tint;
} Ball;

typedef struct Scene {
  KIV_Texture* sprite;
  Ball balls[SCENE_MAX_BALLS];
  int ball_count;
  KIV_Bool paused;
} Scene;

/* Returns 0, or -1 with the error text set. */
int scene_init(Scene* scene, KIV_Renderer* renderer);

void scene_drop_ball(Scene* scene, float x, float y);
void scene_advance(Scene* scene, float seconds, Sound* sound);
void scene_draw(const Scene* scene, KIV_Renderer* renderer);

#endif
