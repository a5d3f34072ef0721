/**
 * @file KIV_audio.h
 * Audio playback and capture, conversion between formats, mixing and WAVE files.
 *
 * Samples are interleaved. The channels of a frame come in this order, by their number:
 *
 * | channels | positions                   |
 * |----------|-----------------------------|
 * | 1        | mono                        |
 * | 2        | FL FR                       |
 * | 3        | FL FR LFE                   |
 * | 4        | FL FR BL BR                 |
 * | 5        | FL FR LFE BL BR             |
 * | 6        | FL FR FC LFE BL BR          |
 * | 7        | FL FR FC LFE BC SL SR       |
 * | 8        | FL FR FC LFE BL BR SL SR    |
 *
 * Any thread may call the functions that take a device ID, also while another thread closes that device or stops
 * audio: the call then either still finds the device or finds its ID invalid. An ID that names no open device sets
 * the error text "Invalid audio device ID".
 *
 * What the application's code may call, wherever it runs: a device's callback, an event watcher (on a device's thread
 * when that thread reports the loss of its device), the log output and the memory functions may open, pause, lock,
 * queue to, close and query any device, and stop audio. The library holds no lock of its own while it runs them, with
 * these exceptions, which hold a device's lock:
 * - a callback runs with its own device locked; a close or a stop that it makes lets go of that lock while it waits
 *   for another device's callback, and takes it back before it returns (see KIV_CloseAudioDevice());
 * - a thread that has called KIV_LockAudioDevice() holds that lock until it unlocks;
 * - the memory functions, and the log output when memory runs out, run with the device locked in KIV_QueueAudio()
 *   and KIV_ClearQueuedAudio(), and there must not queue to that device.
 * Two callbacks that lock or pause each other's devices (a pause takes the device's lock) take two locks in opposite
 * orders, and may wait for each other for ever. A thread that holds a device's lock in these ways, other than in that
 * device's own callback, must not close another device or stop audio while another device's callback may lock the held
 * device: the close waits for that callback, which waits for the lock.
 */
#ifndef KIV_AUDIO_H
#define KIV_AUDIO_H

#include "KIV_rwops.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A sample format: the width in bits in the low byte, and flags above it. */
typedef uint16_t KIV_AudioFormat;

/** The fields of a KIV_AudioFormat. */
enum {
  KIV_AUDIO_MASK_BITSIZE = 0x00FF,    /**< The bits in one sample. */
  KIV_AUDIO_MASK_FLOAT = 0x0100,      /**< Samples are floating-point numbers from -1 to 1. */
  KIV_AUDIO_MASK_BIG_ENDIAN = 0x1000, /**< The most significant byte comes first. */
  KIV_AUDIO_MASK_SIGNED = 0x8000      /**< Samples are centred on zero. */
};

/** The ten valid sample formats. */
enum {
  KIV_AUDIO_U8 = 0x0008,     /**< Unsigned 8-bit. */
  KIV_AUDIO_S8 = 0x8008,     /**< Signed 8-bit. */
  KIV_AUDIO_U16LSB = 0x0010, /**< Unsigned 16-bit, little-endian. */
  KIV_AUDIO_S16LSB = 0x8010, /**< Signed 16-bit, little-endian. */
  KIV_AUDIO_U16MSB = 0x1010, /**< Unsigned 16-bit, big-endian. */
  KIV_AUDIO_S16MSB = 0x9010, /**< Signed 16-bit, big-endian. */
  KIV_AUDIO_S32LSB = 0x8020, /**< Signed 32-bit, little-endian. */
  KIV_AUDIO_S32MSB = 0x9020, /**< Signed 32-bit, big-endian. */
  KIV_AUDIO_F32LSB = 0x8120, /**< 32-bit float, little-endian. */
  KIV_AUDIO_F32MSB = 0x9120  /**< 32-bit float, big-endian. */
};

/** The fields of a KIV_AudioSpec that KIV_OpenAudioDevice() may change to what the device prefers. */
enum {
  KIV_AUDIO_ALLOW_FREQUENCY_CHANGE = 0x1, /**< The rate. */
  KIV_AUDIO_ALLOW_FORMAT_CHANGE = 0x2,    /**< The sample format. */
  KIV_AUDIO_ALLOW_CHANNELS_CHANGE = 0x4,  /**< The number of channels. */
  KIV_AUDIO_ALLOW_SAMPLES_CHANGE = 0x8,   /**< The frames in a buffer. */
  KIV_AUDIO_ALLOW_ANY_CHANGE = 0xF        /**< All four. */
};

/** What a device is doing: KIV_AUDIO_STOPPED, KIV_AUDIO_PLAYING or KIV_AUDIO_PAUSED. */
typedef int32_t KIV_AudioStatus;

/** The values of KIV_AudioStatus. */
enum {
  KIV_AUDIO_STOPPED = 0, /**< Not open, or disconnected. */
  KIV_AUDIO_PLAYING = 1, /**< Playing or recording. */
  KIV_AUDIO_PAUSED = 2   /**< Open, but the callback is not being called. */
};

/** The mixing volume that leaves a sample as it is. */
#define KIV_MIX_MAXVOLUME 128

/** The most filters that a KIV_AudioCVT can list. */
#define KIV_AUDIOCVT_MAX_FILTERS 9

/** An open device, from 1 to 16. 0 is no device, and 1 belongs to KIV_OpenAudio(). */
typedef uint32_t KIV_AudioDeviceID;

/**
 * Fills all `len` bytes of `stream` for playback, or takes them from capture. It runs on the device's own thread with
 * the device locked, and may pause, lock, query and close its device, and stop audio.
 */
typedef void (*KIV_AudioCallback)(void* userdata, uint8_t* stream, int len);

/** The format of a device or of a sound. */
typedef struct KIV_AudioSpec {
  int32_t frequency;          /**< Frames per second. */
  KIV_AudioFormat format;     /**< The sample format. */
  uint8_t channels;           /**< Samples in a frame. */
  uint8_t silence;            /**< The byte that fills a silent buffer; set by the library. */
  uint16_t samples;           /**< Frames in a buffer. */
  uint32_t size;              /**< Bytes in a buffer; set by the library. */
  KIV_AudioCallback callback; /**< Called for every buffer, or NULL to use the device's queue. */
  void* userdata;             /**< Passed to the callback. */
} KIV_AudioSpec;

struct KIV_AudioCVT;

/** One step of a conversion chain. It converts the chain's buffer, which holds `format`, and calls the next step. */
typedef void (*KIV_AudioFilter)(struct KIV_AudioCVT* cvt, KIV_AudioFormat format);

/** A chain that converts one whole buffer in place. The caller sets `buffer` and `length`, and only reads the rest. */
typedef struct __attribute__((packed)) KIV_AudioCVT {
  int needed;                         /**< 1 when the chain changes anything. */
  KIV_AudioFormat source_format;      /**< The format of the input. */
  KIV_AudioFormat destination_format; /**< The format of the output. */
  double rate_ratio;                  /**< The destination rate over the source rate. */
  uint8_t* buffer;                    /**< The input, with room for `length * length_multiplier` bytes. */
  int length;                         /**< Bytes of input. */
  int converted_length;               /**< Bytes of output, at the start of the buffer. */
  int length_multiplier;              /**< How many times `length` the buffer must hold. */
  double length_ratio;                /**< The expected `converted_length` over `length`. */
  KIV_AudioFilter filters[KIV_AUDIOCVT_MAX_FILTERS + 1]; /**< The steps, ended by NULL. */
  int filter_index;                                      /**< The step that is running. */
} KIV_AudioCVT;

/** Converts audio that arrives piece by piece. A stream has no lock: one thread at a time may use it. */
typedef struct KIV_AudioStream KIV_AudioStream;

/** Returns the number of audio drivers built in, usable or not. Any thread may call it. */
KIV_API int KIV_GetNumAudioDrivers(void);

/** Returns the name of a built-in driver, a constant text, or NULL for an index out of range. */
KIV_API const char* KIV_GetAudioDriver(int index);

/**
 * Starts audio, stopping it first if it runs. KIV_Init() calls this; call it directly only to choose a driver.
 *
 * `driver_name` is a comma-separated list of drivers to try; NULL takes the hint "KIV_AUDIODRIVER". Without either,
 * the first usable driver other than "disk" and "dummy" is taken. Returns 0, or -1 with the error text set. Only one
 * thread at a time may start or stop audio. On a device's thread, or within an audio call, which cannot wait for the
 * stop that comes first, it fails with "Audio is still stopping, and this thread cannot wait for it".
 */
KIV_API int KIV_AudioInit(const char* driver_name);

/**
 * Closes every device and stops the driver. Returns once no device thread runs and everything that audio allocated is
 * freed; when audio is stopping or stopped already, waits for that stop to end, and for any device thread that ends
 * after a close from a callback.
 *
 * On a device's thread (in its callback, or in a watcher or log output that runs there) this closes every device and
 * returns without waiting for any device thread to end. It waits, as KIV_CloseAudioDevice() does, for the other
 * devices' callbacks to return, except for one that is itself closing this thread's device: that one returns after
 * this callback does. Once the callback returns, the thread closes its device in the driver, and the last device
 * thread to end stops the driver; each thread then ends, and nothing of audio is left once it has gone, also for
 * KIV_Quit(). Until then KIV_AudioQuit() and KIV_AudioInit() on another thread wait for that, and KIV_AudioInit() on a
 * device's thread fails. The same holds for a stop from within an audio call, by the application's log output or
 * memory functions: the driver stops as that call returns.
 */
KIV_API void KIV_AudioQuit(void);

/** Returns the name of the running driver, a constant text, or NULL when audio is stopped. Any thread may call it. */
KIV_API const char* KIV_GetCurrentAudioDriver(void);

/**
 * Returns the number of output or capture devices, or -1 when audio is stopped. Disconnected devices leave the list
 * here and nowhere else, so indexes and names hold until the next call. Any thread may call it.
 */
KIV_API int KIV_GetNumAudioDevices(int iscapture);

/**
 * Returns the name of a listed device, or NULL with the error text set. The library owns the text, which lasts until
 * the next KIV_GetNumAudioDevices() or until audio stops.
 */
KIV_API const char* KIV_GetAudioDeviceName(int index, int iscapture);

/** Copies the format that a listed device prefers, all zero when unknown. Returns 0, or -1 with the error text set. */
KIV_API int KIV_GetAudioDeviceSpec(int index, int iscapture, KIV_AudioSpec* spec);

/**
 * Asks the driver for the name and format of the default device. Returns 0, or -1 with the error text set; none of the
 * built-in drivers can answer.
 */
KIV_API int KIV_GetDefaultAudioInfo(char** name, KIV_AudioSpec* spec, int iscapture);

/**
 * Opens a device by name, or the default one for NULL. It starts out paused.
 *
 * Fields of `desired` that are 0 get defaults: 22050 Hz, KIV_AUDIO_S16LSB, two channels and about 46 ms of frames.
 * Where the device differs from the request, a KIV_AUDIO_ALLOW_ bit in `allowed_changes` accepts the device's value;
 * otherwise the library converts. `obtained`, which may be NULL, receives the format that the application must use.
 * Returns an ID of 2 or more, or 0 with the error text set. Only one thread at a time may open devices. A driver that
 * serves one device of a direction at a time (the "android" driver) refuses a new one until a device of that direction
 * that was closed from a device's thread has left it.
 */
KIV_API KIV_AudioDeviceID KIV_OpenAudioDevice(const char* device, int iscapture, const KIV_AudioSpec* desired,
                                              KIV_AudioSpec* obtained, int allowed_changes);

/**
 * Closes a device; its ID is invalid and free for the next open when this returns, and queued audio is dropped. The
 * device's callback has returned for good by then, and no callback of it runs again. This waits for a callback that
 * runs and for any other thread that holds the device's lock to unlock it; from any thread but a device's own, it
 * also waits for the device's thread to end.
 *
 * On the device's own thread (from its callback, or from a watcher or log output that runs there) it waits for
 * nothing: the thread ends once the callback or the watcher returns, and a lock that another thread holds then no
 * longer keeps anything from running, nor can be unlocked by the ID. A callback that closes another device lets go of
 * its own device's lock while it waits for that device's callback, so that the other callback may lock this device
 * meanwhile; it takes the lock back before it returns. A close from a callback that would wait for a callback that is
 * itself closing this callback's device (two callbacks that close each other) is refused with the error text "Audio
 * device %u waits for this callback to return, and cannot be closed from it", and that device stays open.
 */
KIV_API void KIV_CloseAudioDevice(KIV_AudioDeviceID id);

/** Returns what a device is doing; KIV_AUDIO_STOPPED for a bad ID or a disconnected device. */
KIV_API KIV_AudioStatus KIV_GetAudioDeviceStatus(KIV_AudioDeviceID id);

/** Pauses or resumes a device. While paused, playback is silent, capture is discarded and no callback runs. */
KIV_API void KIV_PauseAudioDevice(KIV_AudioDeviceID id, int pause_on);

/** Keeps the device's callback from running until KIV_UnlockAudioDevice(). Calls may nest. */
KIV_API void KIV_LockAudioDevice(KIV_AudioDeviceID id);

/** Undoes one KIV_LockAudioDevice() of the calling thread; also while another thread closes the device. */
KIV_API void KIV_UnlockAudioDevice(KIV_AudioDeviceID id);

/**
 * Copies `len` bytes to the queue of a playback device that has no callback; silence plays when the queue runs dry.
 * Returns 0, or -1 with the error text set.
 */
KIV_API int KIV_QueueAudio(KIV_AudioDeviceID id, const void* data, uint32_t len);

/** Takes up to `len` bytes from a capture device that has no callback. Returns their number; 0 for other devices. */
KIV_API uint32_t KIV_DequeueAudio(KIV_AudioDeviceID id, void* data, uint32_t len);

/** Returns the bytes in a device's queue; 0 for a bad ID or a device with a callback. */
KIV_API uint32_t KIV_GetQueuedAudioSize(KIV_AudioDeviceID id);

/** Empties a device's queue, if it has one. */
KIV_API void KIV_ClearQueuedAudio(KIV_AudioDeviceID id);

/**
 * Opens the default playback device as device 1, starting audio if need be.
 *
 * With `obtained`, any field may change and the result is stored there. With NULL the library converts, and fills in
 * the silence and size of `desired`. Returns 0, or -1 with the error text set.
 */
KIV_API int KIV_OpenAudio(KIV_AudioSpec* desired, KIV_AudioSpec* obtained);

/** KIV_CloseAudioDevice() for device 1. */
KIV_API void KIV_CloseAudio(void);

/** KIV_GetAudioDeviceStatus() for device 1. */
KIV_API KIV_AudioStatus KIV_GetAudioStatus(void);

/** KIV_PauseAudioDevice() for device 1. */
KIV_API void KIV_PauseAudio(int pause_on);

/** KIV_LockAudioDevice() for device 1. */
KIV_API void KIV_LockAudio(void);

/** KIV_UnlockAudioDevice() for device 1. */
KIV_API void KIV_UnlockAudio(void);

/** KIV_MixAudioFormat() in the format of device 1. */
KIV_API void KIV_MixAudio(uint8_t* dst, const uint8_t* src, uint32_t len, int volume);

/**
 * Adds `len` bytes of `src`, scaled by `volume` / KIV_MIX_MAXVOLUME, to `dst`; sums saturate. An unknown format sets
 * the error text and changes nothing. Any thread may call it.
 */
KIV_API void KIV_MixAudioFormat(uint8_t* dst, const uint8_t* src, KIV_AudioFormat format, uint32_t len, int volume);

/**
 * Prepares `cvt` to convert between two formats of 1 to 8 channels. A change of rate needs 1, 2, 4, 6 or 8 destination
 * channels; streams have no such limit. Returns 1 when conversion is needed, 0 when not, or -1 with the error text
 * set. The record owns nothing. Any thread may call it, except while audio starts or stops.
 */
KIV_API int KIV_BuildAudioCVT(KIV_AudioCVT* cvt, KIV_AudioFormat src_format, uint8_t src_channels, int src_rate,
                              KIV_AudioFormat dst_format, uint8_t dst_channels, int dst_rate);

/**
 * Converts the buffer of `cvt` in place and sets `converted_length`. The buffer counts as a whole sound with silence
 * around it: to resample in pieces, use a stream. Returns 0, or -1 with the error text set.
 */
KIV_API int KIV_ConvertAudio(KIV_AudioCVT* cvt);

/**
 * Makes a stream between two formats of 1 to 8 channels, to be freed with KIV_FreeAudioStream(). Returns NULL with the
 * error text set on failure. Any thread may call it, except while audio starts or stops.
 */
KIV_API KIV_AudioStream* KIV_NewAudioStream(KIV_AudioFormat src_format, uint8_t src_channels, int src_rate,
                                            KIV_AudioFormat dst_format, uint8_t dst_channels, int dst_rate);

/**
 * Adds `len` bytes, whole source frames, to a stream. A stream that changes the rate holds the latest input back until
 * more comes or it is flushed. Returns 0, or -1 with the error text set.
 */
KIV_API int KIV_AudioStreamPut(KIV_AudioStream* stream, const void* buf, int len);

/** Takes up to `len` bytes, whole destination frames. Returns their number, or -1 with the error text set. */
KIV_API int KIV_AudioStreamGet(KIV_AudioStream* stream, void* buf, int len);

/** Returns the converted bytes that are ready to be taken; 0 for NULL. */
KIV_API int KIV_AudioStreamAvailable(KIV_AudioStream* stream);

/**
 * Ends the sound: converts all input that was held back, as if silence followed. Later input starts a new sound.
 * Returns 0, or -1 with the error text set.
 */
KIV_API int KIV_AudioStreamFlush(KIV_AudioStream* stream);

/** Drops everything in a stream, converted or not. */
KIV_API void KIV_AudioStreamClear(KIV_AudioStream* stream);

/** Frees a stream. NULL is ignored. */
KIV_API void KIV_FreeAudioStream(KIV_AudioStream* stream);

/**
 * Reads a WAVE file from the current position of `src`: PCM, float, A-law, mu-law, MS ADPCM or IMA ADPCM.
 *
 * On success it returns `spec`, filled in, and stores the samples and their size in bytes; free them with
 * KIV_FreeWAV(). A file without frames gives NULL and 0. On failure it returns NULL with the error text set (a NULL
 * `src` keeps the text of whatever failed to open it). With `freesrc` the stream is closed in every case; otherwise a
 * successful call leaves it at the end of the file. The "KIV_WAVE_" hints say how much damage to accept. Any thread may
 * call it.
 */
KIV_API KIV_AudioSpec* KIV_LoadWAV_RW(KIV_RWops* src, int freesrc, KIV_AudioSpec* spec, uint8_t** audio_buf,
                                      uint32_t* audio_len);

/** Frees the samples from KIV_LoadWAV_RW(). NULL is ignored. */
KIV_API void KIV_FreeWAV(uint8_t* audio_buf);

KIV_END_DECLS

#endif /* KIV_AUDIO_H */
