/*
 * Moves balls that fall, bounce and spin, and draws them over a landscape of plain shapes.
 * scene_init must come first, as it empties the scene and makes the one sprite that the balls
 * share. scene_advance then moves them by the time that has passed and rings a note when one hits
 * the ground, while scene_draw leaves the scene as it is. A ball's speed, size and tint follow
 * from its index, so nothing is random.
 */
#include "scene.h"

#include <math.h>

enum { SPRITE_SIZE = 96, GROUND = SCENE_HEIGHT - 60, GRAVITY = 600 };

static const float DEGREES_PER_RADIAN = 57.29578f;

/* A grey striped ball with a soft edge, to be tinted when it is drawn. A game would load its sprites instead. */
static KIV_Texture* make_sprite(KIV_Renderer* renderer) {
  static KIV_Color pixels[SPRITE_SIZE][SPRITE_SIZE];
  const float middle = (SPRITE_SIZE - 1) / 2.0f;
  for (int y = 0; y < SPRITE_SIZE; ++y) {
    for (int x = 0; x < SPRITE_SIZE; ++x) {
      const float distance = hypotf(x - middle, y - middle);
      const float stripe = sinf(3 * atan2f(y - middle, x - middle)) > 0 ? 255 : 170;
      /* Shades from full brightness in the middle to four fifths at the rim, so a bright stripe
         goes from 255 to 204. */
      const uint8_t grey = (uint8_t)(stripe * (1 - distance * distance / (5 * middle * middle)));
      /* Alpha falls from 255 to 0 over the last two pixels before the rim. */
      pixels[y][x] = (KIV_Color){grey, grey, grey, (uint8_t)(255 * fmaxf(0, fminf(1, (middle - distance) / 2)))};
    }
  }
  KIV_Texture* sprite =
      KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ABGR8888, KIV_TEXTUREACCESS_STATIC, SPRITE_SIZE, SPRITE_SIZE);
  if (!sprite || KIV_UpdateTexture(sprite, NULL, pixels, sizeof pixels[0]) < 0) return NULL;
  KIV_SetTextureBlendMode(sprite, KIV_BLENDMODE_BLEND);
  KIV_SetTextureScaleMode(sprite, KIV_SCALEMODE_LINEAR);
  return sprite;
}

int scene_init(Scene* scene, KIV_Renderer* renderer) {
  *scene = (Scene){.sprite = make_sprite(renderer)};
  for (int i = 0; i < 10; ++i) scene_drop_ball(scene, 60.0f + 75 * i, 50.0f + i * 67 % 200);
  return scene->sprite ? 0 : -1;
}

void scene_drop_ball(Scene* scene, float x, float y) {
  static const KIV_Color tints[] = {
      {255, 95, 85, 255}, {255, 215, 80, 255}, {110, 225, 255, 255}, {255, 255, 255, 255}, {225, 140, 255, 255}};
  const int n = scene->ball_count;
  /* With the scene full, a further drop is ignored. */
  if (n == SCENE_MAX_BALLS) return;
  /* Odd balls start to the right and even ones to the left: ball 0 at -70 with radius 20, ball 1
     at 95 with radius 27. */
  scene->balls[scene->ball_count++] = (Ball){.center = {x, y},
                                             .velocity = {n % 2 ? 90.0f + 5 * n : -70.0f - 9 * n, 0},
                                             .radius = 20.0f + n * 7 % 22,
                                             .tint = tints[n % (sizeof tints / sizeof tints[0])]};
}

void scene_advance(Scene* scene, float seconds, Sound* sound) {
  if (scene->paused) return;
  seconds = fminf(seconds, 0.05f); /* After a time in the background, go on from where it stopped. */
  for (Ball* ball = scene->balls; ball < scene->balls + scene->ball_count; ++ball) {
    ball->center.x += ball->velocity.x * seconds;
    /* Adds half of this step's gain in speed, which is exact for constant gravity. It needs the
       old velocity, so it must come before the next line. */
    ball->center.y += (ball->velocity.y + GRAVITY * seconds / 2) * seconds;
    ball->velocity.y += GRAVITY * seconds;
    /* Turns as if rolling, by distance over radius: ball 1 at 95 units a second for 0.05 seconds
       turns about 10 degrees. */
    ball->angle += ball->velocity.x * seconds / ball->radius * DEGREES_PER_RADIAN;
    /* Sets the direction instead of flipping it, so a ball still beyond the wall in the next step
       is not sent back into it. */
    if (ball->center.x < ball->radius) ball->velocity.x = fabsf(ball->velocity.x);
    if (ball->center.x > SCENE_WIDTH - ball->radius) ball->velocity.x = -fabsf(ball->velocity.x);
    /* A ball that is already rising may still be below this height. Without the check on its speed
       it would turn down again and ring once more. */
    if (ball->center.y > GROUND - ball->radius && ball->velocity.y > 0) {
      ball->velocity.y = -ball->velocity.y;
      sound_ring(sound, (int)(ball - scene->balls));
    }
  }
}

static void draw_landscape(KIV_Renderer* renderer) {
  const KIV_Color night = {25, 35, 90, 255}, dusk = {250, 160, 110, 255};
  const KIV_Color peak = {130, 110, 170, 255}, foot = {55, 60, 105, 255};
  const KIV_Vertex vertices[] = {{{0, 0}, night},       {{SCENE_WIDTH, 0}, night}, {{SCENE_WIDTH, GROUND}, dusk},
                                 {{0, GROUND}, dusk},   {{-60, GROUND}, foot},     {{190, 190}, peak},
                                 {{460, GROUND}, foot}, {{330, GROUND}, foot},     {{590, 240}, peak},
                                 {{880, GROUND}, foot}};
  /* Later triangles cover earlier ones: the sky comes first, then the right hill, then the left
     one in front of it. */
  const int triangles[] = {0, 1, 2, 0, 2, 3, 7, 8, 9, 4, 5, 6};
  KIV_RenderGeometry(renderer, NULL, vertices, sizeof vertices / sizeof vertices[0], triangles,
                     sizeof triangles / sizeof triangles[0]);

  KIV_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  /* The remainders scatter the stars but give the same places in each frame, all above the
     hilltops. */
  for (int star = 1; star <= 60; ++star) KIV_RenderDrawPoint(renderer, star * star * 37 % 797, star * 71 % 149);

  KIV_SetRenderDrawColor(renderer, 35, 75, 60, 255);
  KIV_RenderFillRect(renderer, &(KIV_Rect){0, GROUND, SCENE_WIDTH, SCENE_HEIGHT - GROUND});
  KIV_SetRenderDrawColor(renderer, 90, 150, 110, 255);
  /* Lines spread away from the middle to look like perspective: x = 400 runs straight down, while
     x = 0 ends at -400. */
  for (int x = 0; x <= SCENE_WIDTH; x += 50)
    KIV_RenderDrawLine(renderer, x, GROUND, 2 * x - SCENE_WIDTH / 2, SCENE_HEIGHT);
}

/* Shows how many of the balls are in play. */
static void draw_gauge(const Scene* scene, KIV_Renderer* renderer) {
  KIV_SetRenderDrawColor(renderer, 255, 255, 255, 160);
  KIV_RenderDrawRect(renderer, &(KIV_Rect){16, 16, 3 * SCENE_MAX_BALLS + 6, 16});
  KIV_RenderFillRect(renderer, &(KIV_Rect){19, 19, 3 * scene->ball_count, 10});
}

void scene_draw(const Scene* scene, KIV_Renderer* renderer) {
  KIV_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  KIV_RenderClear(renderer);
  /* The mode stays with the renderer, so this undoes the blending that the last frame's gauge left
     on. The balls still blend, as the sprite has a mode of its own. */
  KIV_SetRenderDrawBlendMode(renderer, KIV_BLENDMODE_NONE);
  draw_landscape(renderer);

  for (const Ball* ball = scene->balls; ball < scene->balls + scene->ball_count; ++ball) {
    const float r = ball->radius;
    const KIV_FRect area = {ball->center.x - r, ball->center.y - r, 2 * r, 2 * r};
    KIV_SetTextureColorMod(scene->sprite, ball->tint.r, ball->tint.g, ball->tint.b);
    KIV_RenderCopyExF(renderer, scene->sprite, NULL, &area, ball->angle, NULL, KIV_FLIP_NONE);
  }

  KIV_SetRenderDrawBlendMode(renderer, KIV_BLENDMODE_BLEND);
  draw_gauge(scene, renderer);
}
