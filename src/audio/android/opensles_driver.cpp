// The "openslES" driver takes turns with the system at two buffers, which go through a buffer queue.
#include <SLES/OpenSLES.h>
#include <SLES/OpenSLES_Android.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "KIV_android.h"
#include "audio/android/record_permission.h"
#include "audio/driver.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/thread/semaphore_ptr.h"
#include "video/android/audio_calls.h"

using namespace kiv::audio;

namespace {

constexpr int kBufferCount = 2;
constexpr int kSafeRate = 48000;
constexpr int kSdkLevelOfAllFormats = 21;

constexpr SLuint32 kStereo = SL_SPEAKER_FRONT_LEFT | SL_SPEAKER_FRONT_RIGHT;
constexpr SLuint32 kQuad = kStereo | SL_SPEAKER_BACK_LEFT | SL_SPEAKER_BACK_RIGHT;
constexpr SLuint32 kFiveOne = kQuad | SL_SPEAKER_FRONT_CENTER | SL_SPEAKER_LOW_FREQUENCY;

// By the number of channels, from 1.
constexpr SLuint32 kChannelMasks[] = {
    SL_SPEAKER_FRONT_LEFT,
    kStereo,
    kStereo | SL_SPEAKER_FRONT_CENTER,
    kQuad,
    kQuad | SL_SPEAKER_FRONT_CENTER,
    kFiveOne,
    kFiveOne | SL_SPEAKER_BACK_CENTER,
    kFiveOne | SL_SPEAKER_SIDE_LEFT | SL_SPEAKER_SIDE_RIGHT,
};

// Returns when no callback of the object runs any more.
void destroyObject(SLObjectItf object) { (*object)->Destroy(object); }

using Object = kiv::Handle<const SLObjectItf_* const, destroyObject>;

struct openslES_PrivateData {
  kiv::Buffer<uint8_t> buffers;
  int current = 0;
  kiv::SemaphorePtr turns;  // Counts the buffers that the device thread may take next.

  Object object;  // The player or the recorder. It uses the members above, so it ends before them.
  SLAndroidSimpleBufferQueueItf queue = nullptr;
  SLPlayItf play = nullptr;
  SLRecordItf record = nullptr;
  openslES_PrivateData* next_player = nullptr;  // In the list of players that the pump pauses.
};

struct State {
  Object engine_object;
  SLEngineItf engine = nullptr;
  Object output_mix;

  // Every player that a device thread may wait on, the one of a device closed on its own thread among them, which may
  // still be ending. The lock keeps them alive while the pump uses them.
  kiv::Mutex play_lock;
  openslES_PrivateData* players = nullptr;
};

constinit State& state = kiv::immortal<State>();

openslES_PrivateData& dataOf(const KIV_AudioDevice* device) {
  return *static_cast<openslES_PrivateData*>(device->driver_data);
}

bool succeeded(SLresult result) { return result == SL_RESULT_SUCCESS; }

// `create` takes the address for the new object.
bool makeObject(Object& object, auto create) {
  SLObjectItf made = nullptr;
  if (!succeeded(create(&made))) return false;
  object.reset(made);
  return succeeded((*made)->Realize(made, SL_BOOLEAN_FALSE));
}

template <class Interface>
bool getInterface(const Object& object, SLInterfaceID id, Interface& interface) {
  return succeeded((*object)->GetInterface(object.get(), id, static_cast<void*>(&interface)));
}

// The extended record begins as the plain one does, so it serves for both.
SLAndroidDataFormat_PCM_EX describeFormat(const KIV_AudioSpec& spec, SLuint32 channel_mask) {
  const auto bits = static_cast<SLuint32>(sampleBits(spec.format));
  const auto millihertz = static_cast<SLuint32>(std::min<int64_t>(spec.frequency * int64_t{1000}, UINT32_MAX));
  return {
      .formatType = isFloat(spec.format) ? SL_ANDROID_DATAFORMAT_PCM_EX : SL_DATAFORMAT_PCM,
      .numChannels = spec.channels,
      .sampleRate = millihertz,
      .bitsPerSample = bits,
      .containerSize = bits,
      .channelMask = channel_mask,
      .endianness = SL_BYTEORDER_LITTLEENDIAN,
      .representation = SL_ANDROID_PCM_REPRESENTATION_FLOAT,
  };
}

void grantTurn(void* data) { KIV_SemPost(static_cast<openslES_PrivateData*>(data)->turns.get()); }

// These two run on the system's threads, which must never wait for the application.
void openslES_PlayerBufferDone(SLAndroidSimpleBufferQueueItf, void* data) { grantTurn(data); }
void openslES_RecorderBufferDone(SLAndroidSimpleBufferQueueItf, void* data) { grantTurn(data); }

bool attachBuffers(KIV_AudioDevice* device, slAndroidSimpleBufferQueueCallback on_done, uint32_t first_turns) {
  openslES_PrivateData& data = dataOf(device);
  data.turns.reset(KIV_CreateSemaphore(first_turns));
  data.buffers = kiv::allocate<uint8_t>(size_t{device->spec.size} * kBufferCount);
  return data.turns && data.buffers && getInterface(data.object, SL_IID_ANDROIDSIMPLEBUFFERQUEUE, data.queue) &&
         succeeded((*data.queue)->RegisterCallback(data.queue, on_done, &data));
}

uint8_t* openslES_GetDeviceBuf(KIV_AudioDevice* device) {
  return &dataOf(device).buffers[size_t{device->spec.size} * dataOf(device).current];
}

// Hands the current buffer to the system and moves on to the other.
bool enqueue(KIV_AudioDevice* device) {
  openslES_PrivateData& data = dataOf(device);
  const SLresult result = (*data.queue)->Enqueue(data.queue, openslES_GetDeviceBuf(device), device->spec.size);
  data.current = (data.current + 1) % kBufferCount;
  return succeeded(result);
}

bool setPlayState(const openslES_PrivateData& data, SLuint32 play_state) {
  return succeeded((*data.play)->SetPlayState(data.play, play_state));
}

void setEveryPlayState(SLuint32 play_state) {
  const kiv::ScopedLock lock(state.play_lock);
  for (const openslES_PrivateData* data = state.players; data; data = data->next_player)
    setPlayState(*data, play_state);
}

void publishPlayer(openslES_PrivateData& data) {
  const kiv::ScopedLock lock(state.play_lock);
  data.next_player = std::exchange(state.players, &data);
}

void withdrawPlayer(openslES_PrivateData& data) {
  const kiv::ScopedLock lock(state.play_lock);
  for (openslES_PrivateData** link = &state.players; *link; link = &(*link)->next_player) {
    if (*link == &data) {
      *link = data.next_player;
      return;
    }
  }
}

// Android reads 8-bit samples as unsigned and wider ones as signed, and takes only little-endian ones.
bool isPlayable(KIV_AudioFormat format) {
  return format == KIV_AUDIO_U8 || (isSigned(format) && sampleBits(format) > 8 && !isBigEndian(format));
}

KIV_AudioFormat playableFormat(KIV_AudioFormat wanted) {
  if (KIV_GetAndroidSDKVersion() < kSdkLevelOfAllFormats) return KIV_AUDIO_S16LSB;
  for (KIV_AudioFormat format = KIV_AudioFormatFirst(wanted); format; format = KIV_AudioFormatNext()) {
    if (isPlayable(format)) return format;
  }
  return KIV_AUDIO_S16LSB;
}

bool openslES_CreatePCMPlayer(KIV_AudioDevice* device) {
  KIV_AudioSpec& spec = device->spec;
  spec.format = playableFormat(spec.format);
  if (spec.channels > std::size(kChannelMasks)) spec.channels = 2;
  KIV_AudioSpecCompute(&spec);

  SLDataLocator_AndroidSimpleBufferQueue queue = {SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE, kBufferCount};
  SLAndroidDataFormat_PCM_EX format = describeFormat(spec, kChannelMasks[spec.channels - 1]);
  SLDataLocator_OutputMix mix = {SL_DATALOCATOR_OUTPUTMIX, state.output_mix.get()};
  SLDataSource source = {&queue, &format};
  SLDataSink sink = {&mix, nullptr};
  const SLInterfaceID ids[] = {SL_IID_ANDROIDSIMPLEBUFFERQUEUE, SL_IID_VOLUME};
  const SLboolean required[] = {SL_BOOLEAN_TRUE, SL_BOOLEAN_FALSE};
  const auto create = [&](SLObjectItf* player) {
    return (*state.engine)->CreateAudioPlayer(state.engine, player, &source, &sink, std::size(ids), ids, required);
  };

  openslES_PrivateData& data = dataOf(device);
  if (!makeObject(data.object, create) || !getInterface(data.object, SL_IID_PLAY, data.play)) return false;
  // The device thread starts out with one buffer, without waiting for it.
  if (!attachBuffers(device, openslES_PlayerBufferDone, kBufferCount - 1)) return false;
  if (!setPlayState(data, SL_PLAYSTATE_PLAYING)) return false;
  publishPlayer(data);
  return true;
}

void openslES_DestroyPCMPlayer(KIV_AudioDevice* device) {
  openslES_PrivateData& data = dataOf(device);
  withdrawPlayer(data);
  if (data.play) setPlayState(data, SL_PLAYSTATE_STOPPED);
  data.play = nullptr;
  data.object.reset();
}

bool openPlayer(KIV_AudioDevice* device) {
  if (openslES_CreatePCMPlayer(device)) return true;
  if (device->spec.frequency <= kSafeRate) return false;
  openslES_DestroyPCMPlayer(device);
  device->spec.frequency = kSafeRate;
  return openslES_CreatePCMPlayer(device);
}

bool setRecordState(const openslES_PrivateData& data, SLuint32 record_state) {
  return data.record && succeeded((*data.record)->SetRecordState(data.record, record_state));
}

bool openRecorder(KIV_AudioDevice* device) {
  KIV_AudioSpec& spec = device->spec;
  spec.format = KIV_AUDIO_S16LSB;
  spec.channels = 1;
  KIV_AudioSpecCompute(&spec);

  SLDataLocator_IODevice microphone = {SL_DATALOCATOR_IODEVICE, SL_IODEVICE_AUDIOINPUT, SL_DEFAULTDEVICEID_AUDIOINPUT,
                                       nullptr};
  SLDataLocator_AndroidSimpleBufferQueue queue = {SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE, kBufferCount};
  SLAndroidDataFormat_PCM_EX format = describeFormat(spec, SL_SPEAKER_FRONT_CENTER);
  SLDataSource source = {&microphone, nullptr};
  SLDataSink sink = {&queue, &format};
  const SLboolean required = SL_BOOLEAN_TRUE;
  const auto create = [&](SLObjectItf* recorder) {
    return (*state.engine)
        ->CreateAudioRecorder(state.engine, recorder, &source, &sink, 1, &SL_IID_ANDROIDSIMPLEBUFFERQUEUE, &required);
  };

  openslES_PrivateData& data = dataOf(device);
  if (!makeObject(data.object, create) || !getInterface(data.object, SL_IID_RECORD, data.record)) return false;
  if (!attachBuffers(device, openslES_RecorderBufferDone, 0)) return false;
  if (!setRecordState(data, SL_RECORDSTATE_STOPPED)) return false;
  for (int i = 0; i < kBufferCount; ++i) {
    if (!enqueue(device)) return false;
  }
  return setRecordState(data, SL_RECORDSTATE_RECORDING);
}

int openslES_OpenDevice(KIV_AudioDevice* device, const char*) {
  device->driver_data = kiv::make<openslES_PrivateData>().release();
  if (!device->driver_data) return kiv::outOfMemory();
  if (device->iscapture && requireRecordPermission() < 0) return kiv::failed();
  if (device->iscapture ? openRecorder(device) : openPlayer(device)) return 0;
  return kiv::fail("Open device failed!");
}

// A closed device's thread waits on its player no more: the close may have come from its own callback, and its wake-up
// only as the thread leaves its loop.
void openslES_WaitDevice(KIV_AudioDevice* device) {
  if (!device->shutdown) KIV_SemWait(dataOf(device).turns.get());
}

void openslES_PlayDevice(KIV_AudioDevice* device) {
  if (!enqueue(device)) grantTurn(device->driver_data);  // No callback will come for this one.
}

// The core asks for less than a whole buffer only after it has been given less.
int openslES_CaptureFromDevice(KIV_AudioDevice* device, void* buffer, int) {
  openslES_WaitDevice(device);
  if (device->shutdown) return -1;  // Woken by the close: the system may still be filling the buffer.
  std::memcpy(buffer, openslES_GetDeviceBuf(device), device->spec.size);
  return enqueue(device) ? static_cast<int>(device->spec.size) : -1;
}

// A paused player would never wake the device thread.
void openslES_BeginCloseDevice(KIV_AudioDevice* device) {
  if (KIV_Semaphore* turns = dataOf(device).turns.get()) KIV_SemPost(turns);
}

void openslES_CloseDevice(KIV_AudioDevice* device) {
  if (device->iscapture) {
    setRecordState(dataOf(device), SL_RECORDSTATE_STOPPED);
  } else {
    openslES_DestroyPCMPlayer(device);
  }
  kiv::destroy(&dataOf(device));
}

bool createEngine() {
  const auto engine = [](SLObjectItf* made) { return slCreateEngine(made, 0, nullptr, 0, nullptr, nullptr); };
  const auto mix = [](SLObjectItf* made) {
    const SLboolean required = SL_BOOLEAN_FALSE;
    return (*state.engine)->CreateOutputMix(state.engine, made, 1, &SL_IID_VOLUME, &required);
  };
  return makeObject(state.engine_object, engine) && getInterface(state.engine_object, SL_IID_ENGINE, state.engine) &&
         makeObject(state.output_mix, mix);
}

void openslES_Deinitialize() {
  state.output_mix.reset();
  state.engine_object.reset();
  state.engine = nullptr;
}

}  // namespace

int openslES_Init(KIV_AudioDriverImpl* impl) {
  if (!createEngine()) {
    openslES_Deinitialize();
    return 0;
  }
  impl->OpenDevice = openslES_OpenDevice;
  impl->WaitDevice = openslES_WaitDevice;
  impl->PlayDevice = openslES_PlayDevice;
  impl->GetDeviceBuf = openslES_GetDeviceBuf;
  impl->CaptureFromDevice = openslES_CaptureFromDevice;
  impl->BeginCloseDevice = openslES_BeginCloseDevice;
  impl->CloseDevice = openslES_CloseDevice;
  impl->Deinitialize = openslES_Deinitialize;
  impl->HasCaptureSupport = true;
  impl->OnlyHasDefaultOutputDevice = true;
  impl->OnlyHasDefaultCaptureDevice = true;
  return 1;
}

void openslES_PauseDevices() { setEveryPlayState(SL_PLAYSTATE_PAUSED); }

void openslES_ResumeDevices() { setEveryPlayState(SL_PLAYSTATE_PLAYING); }
