/* The part of OpenSL ES that plays and records PCM. Function tables are whole, so that every member is in its place. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t SLchar;
typedef uint8_t SLuint8;
typedef int16_t SLint16;
typedef uint16_t SLuint16;
typedef int32_t SLint32;
typedef uint32_t SLuint32;
/* Four bytes wide, unlike C++ bool. An array of flags for the create functions must have this
   element type. */
typedef SLuint32 SLboolean;
typedef SLuint32 SLmillisecond;
typedef SLuint32 SLresult;

#define SL_BOOLEAN_FALSE 0U
#define SL_BOOLEAN_TRUE 1U

/* Success is zero, so any nonzero result is a failure. The numbers are those of the standard and
   are not consecutive. */
#define SL_RESULT_SUCCESS 0U
#define SL_RESULT_PRECONDITIONS_VIOLATED 1U
#define SL_RESULT_PARAMETER_INVALID 2U
#define SL_RESULT_RESOURCE_ERROR 4U
#define SL_RESULT_BUFFER_INSUFFICIENT 7U
#define SL_RESULT_CONTENT_UNSUPPORTED 9U
#define SL_RESULT_FEATURE_UNSUPPORTED 12U

/* A locator type goes into the first member of a locator structure and tells the engine which
   structure the void pointer leads to. */
#define SL_DATALOCATOR_IODEVICE 3U
#define SL_DATALOCATOR_OUTPUTMIX 4U
#define SL_IODEVICE_AUDIOINPUT 1U
/* Selects the default recording device instead of a particular one. */
#define SL_DEFAULTDEVICEID_AUDIOINPUT 0xFFFFFFFFU

#define SL_DATAFORMAT_PCM 2U
#define SL_BYTEORDER_BIGENDIAN 1U
#define SL_BYTEORDER_LITTLEENDIAN 2U

/* One bit for each speaker, joined with OR into a channel mask. Stereo is 0x3, 5.1 with back
   speakers is 0x3F, and adding both side speakers gives 0x63F. The number of set bits should match
   the channel count. */
#define SL_SPEAKER_FRONT_LEFT 0x001U
#define SL_SPEAKER_FRONT_RIGHT 0x002U
#define SL_SPEAKER_FRONT_CENTER 0x004U
#define SL_SPEAKER_LOW_FREQUENCY 0x008U
#define SL_SPEAKER_BACK_LEFT 0x010U
#define SL_SPEAKER_BACK_RIGHT 0x020U
#define SL_SPEAKER_BACK_CENTER 0x100U
#define SL_SPEAKER_SIDE_LEFT 0x200U
#define SL_SPEAKER_SIDE_RIGHT 0x400U

/* States begin at 1, so a zeroed variable holds no valid state. */
#define SL_PLAYSTATE_STOPPED 1U
#define SL_PLAYSTATE_PAUSED 2U
#define SL_PLAYSTATE_PLAYING 3U
#define SL_RECORDSTATE_STOPPED 1U
#define SL_RECORDSTATE_RECORDING 3U

/* A 16-byte identifier, handled by address. The typedef is itself a pointer, so an array of
   SLInterfaceID is an array of pointers. */
typedef const struct SLInterfaceID_ {
  SLuint32 time_low;
  SLuint16 time_mid;
  SLuint16 time_hi_and_version;
  SLuint16 clock_seq;
  SLuint8 node[6];
}* SLInterfaceID;

/* These are variables that hold pointers, to be defined once in a source file. Their values are
   not compile-time constants in C, so static tables there cannot be initialized from them. */
extern const SLInterfaceID SL_IID_ENGINE;
extern const SLInterfaceID SL_IID_PLAY;
extern const SLInterfaceID SL_IID_RECORD;
extern const SLInterfaceID SL_IID_VOLUME;

/* An interface is the address of a pointer to its table. */
typedef const struct SLObjectItf_* const* SLObjectItf;
/* Calls go through two levels and pass the interface again as self:
   (*engine)->CreateOutputMix(engine, ...). */
typedef const struct SLEngineItf_* const* SLEngineItf;
typedef const struct SLPlayItf_* const* SLPlayItf;
typedef const struct SLRecordItf_* const* SLRecordItf;

typedef struct SLDataLocator_IODevice_ {
  SLuint32 locatorType;
  SLuint32 deviceType;
  /* Counts when device is NULL; otherwise the device object is used. */
  SLuint32 deviceID;
  SLObjectItf device;
} SLDataLocator_IODevice;

typedef struct SLDataLocator_OutputMix {
  SLuint32 locatorType;
  /* The mix must be realized before a player is created on it, and must outlive that player. */
  SLObjectItf outputMix;
} SLDataLocator_OutputMix;

typedef struct SLDataFormat_PCM_ {
  SLuint32 formatType;
  SLuint32 numChannels;
  /* 44,100 Hz is written as 44,100,000. Passing plain hertz would ask for a rate a thousand times
     too low. */
  SLuint32 samplesPerSec; /* In millihertz. */
  SLuint32 bitsPerSample;
  /* The bits that a sample occupies in memory, at least bitsPerSample. Packed 16-bit audio has 16
     in both; 24-bit samples in 32-bit words have 24 and 32. */
  SLuint32 containerSize;
  SLuint32 channelMask;
  /* Must match the byte order of the samples in memory, which is little-endian on Android. */
  SLuint32 endianness;
} SLDataFormat_PCM;

/* Both pointers are untyped, and the engine reads the leading type number to know what follows. A
   player's source pairs a buffer queue locator with a PCM format. */
typedef struct SLDataSource_ {
  void* pLocator;
  void* pFormat;
} SLDataSource;

/* For a player the locator names an output mix and pFormat may be NULL; for a recorder the sink
   carries the queue and the sample format. */
typedef struct SLDataSink_ {
  void* pLocator;
  void* pFormat;
} SLDataSink;

typedef struct SLEngineOption_ {
  SLuint32 feature;
  SLuint32 data;
} SLEngineOption;

/* The context comes back as it was registered, so what it points to must live as long as the
   callback can run. */
typedef void (*slObjectCallback)(SLObjectItf caller, const void* context, SLuint32 event, SLresult result,
                                 SLuint32 parameter, void* interface);
typedef void (*slPlayCallback)(SLPlayItf caller, void* context, SLuint32 event);
typedef void (*slRecordCallback)(SLRecordItf caller, void* context, SLuint32 event);

/* Callers reach each function by its offset, so the order and number of members are part of the
   binary interface. Inserting, removing or swapping one makes calls land in the wrong function. */
struct SLObjectItf_ {
  /* An object has no usable interfaces until this succeeds. With async false it returns when the
     work is done. */
  SLresult (*Realize)(SLObjectItf self, SLboolean async);
  SLresult (*Resume)(SLObjectItf self, SLboolean async);
  SLresult (*GetState)(SLObjectItf self, SLuint32* state);
  /* Takes the address of the interface variable, passed as void*, so the compiler cannot notice an
     id that does not fit the variable's type. Interfaces other than the implicit ones must have
     been requested at creation. */
  SLresult (*GetInterface)(SLObjectItf self, SLInterfaceID id, void* interface);
  SLresult (*RegisterCallback)(SLObjectItf self, slObjectCallback callback, void* context);
  void (*AbortAsyncOperation)(SLObjectItf self);
  /* Also ends every interface obtained from the object, so those pointers must not be used
     afterwards. Players and recorders go before the mix, and the engine goes last. */
  void (*Destroy)(SLObjectItf self);
  SLresult (*SetPriority)(SLObjectItf self, SLint32 priority, SLboolean preemptable);
  SLresult (*GetPriority)(SLObjectItf self, SLint32* priority, SLboolean* preemptable);
  SLresult (*SetLossOfControlInterfaces)(SLObjectItf self, SLint16 count, SLInterfaceID* ids, SLboolean enabled);
};

/* How every function that creates an object ends: with the interfaces that it is to have. */
#define KIV_HOST_SL_INTERFACES SLuint32 count, const SLInterfaceID *ids, const SLboolean *required

struct SLEngineItf_ {
  SLresult (*CreateLEDDevice)(SLEngineItf self, SLObjectItf* made, SLuint32 device_id, KIV_HOST_SL_INTERFACES);
  SLresult (*CreateVibraDevice)(SLEngineItf self, SLObjectItf* made, SLuint32 device_id, KIV_HOST_SL_INTERFACES);
  /* The ids and required arrays both have count entries. A true entry in required makes creation
     fail if that interface is unavailable; a false one lets creation go on without it. */
  SLresult (*CreateAudioPlayer)(SLEngineItf self, SLObjectItf* made, SLDataSource* source, SLDataSink* sink,
                                KIV_HOST_SL_INTERFACES);
  SLresult (*CreateAudioRecorder)(SLEngineItf self, SLObjectItf* made, SLDataSource* source, SLDataSink* sink,
                                  KIV_HOST_SL_INTERFACES);
  SLresult (*CreateMidiPlayer)(SLEngineItf self, SLObjectItf* made, SLDataSource* midi, SLDataSource* bank,
                               SLDataSink* sink, SLDataSink* vibra, SLDataSink* leds, KIV_HOST_SL_INTERFACES);
  SLresult (*CreateListener)(SLEngineItf self, SLObjectItf* made, KIV_HOST_SL_INTERFACES);
  SLresult (*Create3DGroup)(SLEngineItf self, SLObjectItf* made, KIV_HOST_SL_INTERFACES);
  SLresult (*CreateOutputMix)(SLEngineItf self, SLObjectItf* made, KIV_HOST_SL_INTERFACES);
  SLresult (*CreateMetadataExtractor)(SLEngineItf self, SLObjectItf* made, SLDataSource* source,
                                      KIV_HOST_SL_INTERFACES);
  SLresult (*CreateExtensionObject)(SLEngineItf self, SLObjectItf* made, void* parameters, SLuint32 object_id,
                                    KIV_HOST_SL_INTERFACES);
  SLresult (*QueryNumSupportedInterfaces)(SLEngineItf self, SLuint32 object_id, SLuint32* count);
  SLresult (*QuerySupportedInterfaces)(SLEngineItf self, SLuint32 object_id, SLuint32 index, SLInterfaceID* id);
  SLresult (*QueryNumSupportedExtensions)(SLEngineItf self, SLuint32* count);
  /* The length is the size of the name buffer on entry and the length of the name on return. */
  SLresult (*QuerySupportedExtension)(SLEngineItf self, SLuint32 index, SLchar* name, SLint16* length);
  SLresult (*IsExtensionSupported)(SLEngineItf self, const SLchar* name, SLboolean* supported);
};

struct SLPlayItf_ {
  SLresult (*SetPlayState)(SLPlayItf self, SLuint32 state);
  SLresult (*GetPlayState)(SLPlayItf self, SLuint32* state);
  SLresult (*GetDuration)(SLPlayItf self, SLmillisecond* duration);
  SLresult (*GetPosition)(SLPlayItf self, SLmillisecond* position);
  SLresult (*RegisterCallback)(SLPlayItf self, slPlayCallback callback, void* context);
  /* Registering a callback is not enough: it hears of those events whose bits are set here. */
  SLresult (*SetCallbackEventsMask)(SLPlayItf self, SLuint32 events);
  SLresult (*GetCallbackEventsMask)(SLPlayItf self, SLuint32* events);
  SLresult (*SetMarkerPosition)(SLPlayItf self, SLmillisecond position);
  SLresult (*ClearMarkerPosition)(SLPlayItf self);
  SLresult (*GetMarkerPosition)(SLPlayItf self, SLmillisecond* position);
  SLresult (*SetPositionUpdatePeriod)(SLPlayItf self, SLmillisecond period);
  SLresult (*GetPositionUpdatePeriod)(SLPlayItf self, SLmillisecond* period);
};

struct SLRecordItf_ {
  SLresult (*SetRecordState)(SLRecordItf self, SLuint32 state);
  SLresult (*GetRecordState)(SLRecordItf self, SLuint32* state);
  /* Stands where the play table has GetDuration, so the two tables match in size but not in
     meaning. */
  SLresult (*SetDurationLimit)(SLRecordItf self, SLmillisecond limit);
  SLresult (*GetPosition)(SLRecordItf self, SLmillisecond* position);
  SLresult (*RegisterCallback)(SLRecordItf self, slRecordCallback callback, void* context);
  SLresult (*SetCallbackEventsMask)(SLRecordItf self, SLuint32 events);
  SLresult (*GetCallbackEventsMask)(SLRecordItf self, SLuint32* events);
  SLresult (*SetMarkerPosition)(SLRecordItf self, SLmillisecond position);
  SLresult (*ClearMarkerPosition)(SLRecordItf self);
  SLresult (*GetMarkerPosition)(SLRecordItf self, SLmillisecond* position);
  SLresult (*SetPositionUpdatePeriod)(SLRecordItf self, SLmillisecond period);
  SLresult (*GetPositionUpdatePeriod)(SLRecordItf self, SLmillisecond* period);
};

/* The starting point for all other objects. The result is still unrealized: call Realize, then
   GetInterface with SL_IID_ENGINE, before creating a mix, player or recorder. */
SLresult slCreateEngine(SLObjectItf* made, SLuint32 option_count, const SLEngineOption* options,
                        KIV_HOST_SL_INTERFACES);

#undef KIV_HOST_SL_INTERFACES

#ifdef __cplusplus
}
#endif
