// OpenSL ES over the sound card. The members of a table that nobody calls are null.
#include <SLES/OpenSLES_Android.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#include "buffer_queue.h"

using namespace kiv::host;

namespace {

constexpr SLInterfaceID_ kIds[] = {{1}, {2}, {3}, {4}, {5}};  // They are told apart by their addresses.

struct Object;

// What an interface points to.
template <class Table>
struct Interface {
  const Table* table;
  Object* object;
};

template <class Table>
Object& objectOf(const Table* const* self) {
  // Holds only while table is the first member of Interface. The template argument must match the
  // interface's type.
  return *reinterpret_cast<const Interface<Table>*>(self)->object;
}

// Declared ahead because Object takes the tables' addresses, while the functions that fill the
// tables need Object.
extern const SLObjectItf_ kObjectTable;
extern const SLEngineItf_ kEngineTable;
extern const SLPlayItf_ kPlayTable;
extern const SLRecordItf_ kRecordTable;
extern const SLAndroidSimpleBufferQueueItf_ kQueueTable;

// An engine, an output mix, a player or a recorder, by the interfaces that it offers.
struct Object {
  Interface<SLObjectItf_> self{&kObjectTable, this};
  Interface<SLEngineItf_> engine{&kEngineTable, this};
  Interface<SLPlayItf_> play{&kPlayTable, this};
  Interface<SLRecordItf_> record{&kRecordTable, this};
  Interface<SLAndroidSimpleBufferQueueItf_> queue{&kQueueTable, this};
  // Maps an ID to the address of a table member. getInterface hands out nothing that is not listed
  // here.
  std::map<SLInterfaceID, const void*> offered;
  bool realized = false;

  // Set only for players and recorders; for an engine or an output mix it stays empty, and realize
  // then makes no buffers.
  std::optional<StreamFormat> format;
  size_t buffer_count = 0;
  slAndroidSimpleBufferQueueCallback callback = nullptr;
  void* context = nullptr;
  // Made by realize. As the last member it is destroyed first, which joins its thread before the
  // callback and context go.
  std::optional<BufferQueue> buffers;
};

// The caller owns the result through its object interface and frees it with Destroy.
Object& create(SLObjectItf* made) {
  auto* object = new Object;
  *made = &object->self.table;
  return *object;
}

// Every locator and format record begins with its type, which is read before the rest of the
// layout is known.
SLuint32 typeOf(const void* locator_or_format) {
  SLuint32 type;
  std::memcpy(&type, locator_or_format, sizeof type);
  return type;
}

// Android takes only little-endian samples, and 8-bit PCM is unsigned to it.
std::optional<StreamFormat> parseFormat(const void* record, bool capture) {
  // The plain record is shorter, so only its own size is copied. The representation then stays 0,
  // and the samples count as integers.
  const bool extended = typeOf(record) == SL_ANDROID_DATAFORMAT_PCM_EX;
  SLAndroidDataFormat_PCM_EX pcm = {};
  std::memcpy(&pcm, record, extended ? sizeof pcm : sizeof(SLDataFormat_PCM));
  // OpenSL ES gives rates in millihertz: 44100000 becomes 44100.
  const StreamFormat format = {.capture = capture,
                               .rate = static_cast<int>(pcm.sampleRate / 1000),
                               .channels = static_cast<int>(pcm.numChannels),
                               .sample_bytes = static_cast<int>(pcm.bitsPerSample / 8),
                               .is_float = pcm.representation == SL_ANDROID_PCM_REPRESENTATION_FLOAT,
                               .channel_mask = pcm.channelMask};
  // The channel mask needs one bit for each channel, so a mask of 0x3 goes with 2 channels. 24-bit
  // samples in 32-bit containers are refused, and so is a format whose frame would have no bytes.
  const bool valid = (extended || pcm.formatType == SL_DATAFORMAT_PCM) && acceptsRate(format.rate) &&
                     format.frameBytes() > 0 && std::popcount(pcm.channelMask) == format.channels &&
                     pcm.containerSize == pcm.bitsPerSample && pcm.endianness == SL_BYTEORDER_LITTLEENDIAN;
  return valid ? std::optional(format) : std::nullopt;
}

// Shared by players and recorders. All checks come before create, so a refusal allocates nothing
// and leaves *made alone. No thread starts until realize.
SLresult createStream(SLObjectItf* made, bool capture, const void* queue, const void* pcm,
                      std::span<const SLInterfaceID> wanted) {
  if (typeOf(queue) != SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE) return SL_RESULT_PARAMETER_INVALID;
  const std::optional<StreamFormat> format = parseFormat(pcm, capture);
  if (!format) return SL_RESULT_CONTENT_UNSUPPORTED;

  Object& object = create(made);
  object.format = format;
  object.buffer_count = static_cast<const SLDataLocator_AndroidSimpleBufferQueue*>(queue)->numBuffers;
  if (capture) {
    object.offered[SL_IID_RECORD] = &object.record;
  } else {
    object.offered[SL_IID_PLAY] = &object.play;
  }
  // The queue is offered only if the caller listed it, while play or record is there without
  // asking.
  if (std::ranges::count(wanted, SL_IID_ANDROIDSIMPLEBUFFERQUEUE)) {
    object.offered[SL_IID_ANDROIDSIMPLEBUFFERQUEUE] = &object.queue;
  }
  return SL_RESULT_SUCCESS;
}

SLresult createPlayer(SLEngineItf, SLObjectItf* made, SLDataSource* source, SLDataSink* sink, SLuint32 count,
                      const SLInterfaceID* ids, const SLboolean*) {
  if (typeOf(sink->pLocator) != SL_DATALOCATOR_OUTPUTMIX) return SL_RESULT_PARAMETER_INVALID;
  const SLObjectItf mix = static_cast<SLDataLocator_OutputMix*>(sink->pLocator)->outputMix;
  // The mix must be realized before a player is made on it, so the order is engine, mix, player.
  if (!objectOf(mix).realized) return SL_RESULT_PRECONDITIONS_VIOLATED;
  return createStream(made, false, source->pLocator, source->pFormat, {ids, count});
}

SLresult createRecorder(SLEngineItf, SLObjectItf* made, SLDataSource* source, SLDataSink* sink, SLuint32 count,
                        const SLInterfaceID* ids, const SLboolean*) {
  if (typeOf(source->pLocator) != SL_DATALOCATOR_IODEVICE) return SL_RESULT_PARAMETER_INVALID;
  // A recorder's data flows the other way: the device is the source, and the queue and format
  // belong to the sink.
  return createStream(made, true, sink->pLocator, sink->pFormat, {ids, count});
}

SLresult createOutputMix(SLEngineItf, SLObjectItf* made, SLuint32, const SLInterfaceID*, const SLboolean*) {
  create(made);
  return SL_RESULT_SUCCESS;
}

SLresult realize(SLObjectItf self, SLboolean) {
  if (sound_card.unavailable) return SL_RESULT_RESOURCE_ERROR;
  Object& object = objectOf(self);
  object.realized = true;
  if (!object.format) return SL_RESULT_SUCCESS;
  // The callback is looked up after each buffer, so it may be registered after realize. Capturing
  // the object by reference works because the object owns the queue and so outlives its thread.
  object.buffers.emplace(*object.format, object.buffer_count, [&object] {
    if (object.callback) object.callback(&object.queue.table, object.context);
  });
  return SL_RESULT_SUCCESS;
}

// The last argument points to the caller's interface variable, which receives the address of a
// table pointer.
SLresult getInterface(SLObjectItf self, SLInterfaceID id, void* interface) {
  const Object& object = objectOf(self);
  if (!object.realized) return SL_RESULT_PRECONDITIONS_VIOLATED;
  if (!object.offered.contains(id)) return SL_RESULT_FEATURE_UNSUPPORTED;
  std::memcpy(interface, &object.offered.at(id), sizeof(void*));
  return SL_RESULT_SUCCESS;
}

// Every state but kRunning halts the stream, so pausing and stopping are alike and both keep the
// queued buffers. The object has buffers by now, because getInterface refuses one that is not
// realized.
template <SLuint32 kRunning>
SLresult setState(auto self, SLuint32 state) {
  objectOf(self).buffers->setRunning(state == kRunning);
  return SL_RESULT_SUCCESS;
}

SLresult enqueue(SLAndroidSimpleBufferQueueItf self, const void* buffer, SLuint32 size) {
  if (!buffer || size == 0) return SL_RESULT_PARAMETER_INVALID;
  const std::span bytes(static_cast<uint8_t*>(const_cast<void*>(buffer)), size);
  // An imposed refusal is tested first and leaves the queue untouched. The caller sees the same
  // result as for a full queue.
  const bool taken = !takeOne(sound_card.refused_enqueues) && objectOf(self).buffers->enqueue(bytes);
  return taken ? SL_RESULT_SUCCESS : SL_RESULT_BUFFER_INSUFFICIENT;
}

SLresult registerCallback(SLAndroidSimpleBufferQueueItf self, slAndroidSimpleBufferQueueCallback callback,
                          void* context) {
  // Stored without a lock, though the queue's thread reads both, so they must be set before the
  // stream runs.
  objectOf(self).callback = callback;
  objectOf(self).context = context;
  return SL_RESULT_SUCCESS;
}

// Waits for the queue's thread to end, so it must not be called from a buffer callback.
void destroy(SLObjectItf self) { delete &objectOf(self); }

const SLObjectItf_ kObjectTable = {.Realize = realize, .GetInterface = getInterface, .Destroy = destroy};
const SLEngineItf_ kEngineTable = {
    .CreateAudioPlayer = createPlayer, .CreateAudioRecorder = createRecorder, .CreateOutputMix = createOutputMix};
const SLPlayItf_ kPlayTable = {.SetPlayState = setState<SL_PLAYSTATE_PLAYING>};
const SLRecordItf_ kRecordTable = {.SetRecordState = setState<SL_RECORDSTATE_RECORDING>};
const SLAndroidSimpleBufferQueueItf_ kQueueTable = {.Enqueue = enqueue, .RegisterCallback = registerCallback};

}  // namespace

const SLInterfaceID SL_IID_ENGINE = &kIds[0];
const SLInterfaceID SL_IID_PLAY = &kIds[1];
const SLInterfaceID SL_IID_RECORD = &kIds[2];
const SLInterfaceID SL_IID_VOLUME = &kIds[3];
const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE = &kIds[4];

SLresult slCreateEngine(SLObjectItf* made, SLuint32, const SLEngineOption*, SLuint32, const SLInterfaceID*,
                        const SLboolean*) {
  // Succeeds even while the card is unavailable; the failure shows when the engine is realized.
  Object& object = create(made);
  object.offered[SL_IID_ENGINE] = &object.engine;
  return SL_RESULT_SUCCESS;
}
