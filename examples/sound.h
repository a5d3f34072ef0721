/* A tiny synthesiser: notes that ring and die away. A game would mix sounds that it has loaded with KIV_LoadWAV_RW. */
#ifndef SOUND_H
#define SOUND_H

#include "KIV.h"

enum { SOUND_MAX_NOTES = 8 };

typedef struct Note {
  float phase; /* Turns. */
  float step;  /* Turns a sample. */
  float level;
} Note;

typedef struct Sound {
  KIV_AudioDeviceID device; /* 0 when there is none, and then all is quiet. */
  Note notes[SOUND_MAX_NOTES];
  int oldest;
} Sound;

/* The sound must stay where it is until it has been closed. */
void sound_open(Sound* sound);
void sound_close(Sound* sound);

/* Plays the n-th note of a scale, which begins again after some. */
void sound_ring(Sound* sound, int n);

#endif
