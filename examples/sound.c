/*
 * Mixes a few decaying sine notes into a mono 16-bit stream. The callback moves the notes on,
 * while sound_ring replaces the oldest under the device's lock, so no note changes in the middle
 * of a buffer. Without a device, ringing and closing do nothing.
 */
#include "sound.h"

#include <math.h>

enum { RATE = 48000 };

static const float RADIANS_PER_TURN = 6.2831853f;
static const float DECAY_PER_SAMPLE = 0.9998f;
static const float INAUDIBLE = 1e-5f;

/* Runs on the device's thread, which holds the device's lock meanwhile. */
static void fill_buffer(void* userdata, uint8_t* buffer, int length) {
  Sound* sound = userdata;
  int16_t* samples = (int16_t*)buffer;
  for (size_t i = 0; i < length / sizeof *samples; ++i) {
    float sum = 0;
    for (Note* note = sound->notes; note < sound->notes + SOUND_MAX_NOTES; ++note) {
      /* Skips unused notes and those that have died away, which takes about 57,600 samples or 1.2
         seconds. */
      if (note->level < INAUDIBLE) continue;
      sum += note->level * sinf(note->phase * RADIANS_PER_TURN);
      /* Keeping the phase within one turn keeps it precise however long the note rings. */
      note->phase = fmodf(note->phase + note->step, 1);
      note->level *= DECAY_PER_SAMPLE;
    }
    /* No level exceeds 1, so dividing by the number of notes keeps the sum within 16 bits. */
    samples[i] = (int16_t)(sum / SOUND_MAX_NOTES * INT16_MAX);
  }
}

void sound_open(Sound* sound) {
  const KIV_AudioSpec spec = {.frequency = RATE,
                              .format = KIV_AUDIO_S16LSB,
                              .channels = 1,
                              .samples = 512,
                              .callback = fill_buffer,
                              .userdata = sound};
  *sound = (Sound){0};
  /* As no change is allowed, KIV converts to whatever the device needs. */
  if (KIV_InitSubSystem(KIV_INIT_AUDIO) == 0) sound->device = KIV_OpenAudioDevice(NULL, KIV_FALSE, &spec, NULL, 0);
  if (!sound->device) {
    KIV_Log("Going on without sound: %s", KIV_GetError());
    return;
  }
  KIV_Log("Playing through %s", KIV_GetCurrentAudioDriver());
  KIV_PauseAudioDevice(sound->device, KIV_FALSE);
}

void sound_close(Sound* sound) {
  if (sound->device) KIV_CloseAudioDevice(sound->device);
}

void sound_ring(Sound* sound, int n) {
  static const float hertz[] = {440.0f, 523.3f, 587.3f, 659.3f, 784.0f, 880.0f};
  if (!sound->device) return;
  KIV_LockAudioDevice(sound->device);
  sound->notes[sound->oldest] = (Note){.step = hertz[n % (sizeof hertz / sizeof hertz[0])] / RATE, .level = 1};
  /* Goes round the array, so a ninth note replaces the first even if that still rings. */
  sound->oldest = (sound->oldest + 1) % SOUND_MAX_NOTES;
  KIV_UnlockAudioDevice(sound->device);
}
