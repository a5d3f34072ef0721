/*
 * Converts audio fed in arbitrary pieces and queues the result until the reader asks for it. Each
 * put either converts at once or, when the rates differ, passes through a float window whose
 * newest frames are held back until later input or a flush supplies what follows them. The window,
 * its frame count and the position of the next output frame describe one state and must change
 * together. A stream must be opened before use, and a flush ends the current run of input, so the
 * next put starts without history.
 */
#include "audio/stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "audio/chain.h"
#include "base/support/failure.h"
#include "base/support/scope.h"

using kiv::audio::Layout;

namespace {

constexpr size_t kPacketLength = 4096;
constexpr size_t kSizeLimit = INT_MAX;  // Chains count their bytes in an int.

int buildChain(KIV_AudioCVT& chain, const Layout& from, const Layout& to) {
  return KIV_BuildAudioCVT(&chain, from.format, from.channels, from.rate, to.format, to.channels, to.rate);
}

// A chain converts in place, so the buffer must hold its largest intermediate stage, not just its
// input or its result.
size_t roomFor(const KIV_AudioCVT& chain, size_t bytes) { return bytes * static_cast<size_t>(chain.length_multiplier); }

// Returns the converted length. A chain that keeps the rate cannot fail on a buffer with room for it.
size_t runChain(KIV_AudioCVT& chain, uint8_t* buffer, size_t bytes) {
  chain.buffer = buffer;
  // The cast relies on callers having fitted the buffer first, as Scratch refuses sizes beyond an
  // int.
  chain.length = static_cast<int>(bytes);
  KIV_ConvertAudio(&chain);
  return kiv::audio::bytesInChain(&chain);
}

}  // namespace

bool KIV_AudioStream::Scratch::fit(size_t size) {
  if (size <= capacity_) return true;
  // Equal puts differ by a few frames in what they need, and should not each ask for more.
  const size_t capacity = size + kPacketLength;
  // The limit is tested before memory is asked for. Growth may move the block, so callers fetch
  // data() only after fitting.
  if (size > kSizeLimit || !kiv::reallocate(bytes_, capacity)) return false;
  // Capping the recorded capacity keeps the early return above from accepting a size beyond the
  // limit.
  capacity_ = std::min(capacity, kSizeLimit);
  return true;
}

// Taking the smaller channel count means that channels are mixed down before resampling and mixed
// up after it, so the resampler never handles more than it must.
KIV_AudioStream::KIV_AudioStream(const Layout& source, const Layout& destination)
    : source_(source),
      destination_(destination),
      change_{std::min(source.channels, destination.channels), source.rate, destination.rate},
      padding_(kiv::audio::KIV_ResamplerPadding(source.rate, destination.rate)),
      queue_slack_(2 * kPacketLength) {}

int KIV_AudioStream::open() {
  if (resamples()) {
    // The staging size is checked by itself because staging is allocated directly, without the
    // limit that Scratch applies.
    if (stagingSize() > kSizeLimit || !window_.fit(floatBytes(padding_))) return kiv::outOfMemory();
    staging_ = kiv::allocate<uint8_t>(stagingSize());
    if (!staging_) return kiv::outOfMemory();

    const auto channels = static_cast<uint8_t>(change_.channels);
    buildChain(before_resampling_, source_, {KIV_AUDIO_F32LSB, channels, source_.rate});
    buildChain(after_resampling_, {KIV_AUDIO_F32LSB, channels, destination_.rate}, destination_);
    openExternal();
  } else {
    buildChain(after_resampling_, source_, destination_);
  }
  queue_.reset(KIV_DataQueueCreate(kPacketLength, queue_slack_));
  return queue_ ? 0 : -1;
}

// On failure the built-in resampler serves.
void KIV_AudioStream::openExternal() {
  // Each stream loads its own handle to the chosen library, which its destructor unloads. A
  // failure here leaves converter_ null and does not make open() fail.
  const kiv::audio::RateLibrary& chosen = kiv::audio::chosenRateLibrary();
  if (chosen.isLoaded()) library_.load(chosen.converter_type);
  if (!library_.isLoaded()) return;
  int error = 0;
  converter_ = library_.src_new(library_.converter_type, change_.channels, &error);
  if (!converter_) kiv::fail("src_new() failed: %s", library_.src_strerror(error));
}

int KIV_AudioStream::reserve(size_t put_bytes, size_t get_bytes) {
  // A chunk is either a full staging buffer or a large put taken whole, so the larger of the two
  // sets the room needed.
  const size_t chunk_bytes = std::max(put_bytes, stagingSize());
  const int64_t output_frames = mostOutputFor(static_cast<int64_t>(put_bytes) / source_.frameBytes() + padding_);
  if (resamples() && !window_.fit(floatBytes(2 * padding_) + roomFor(before_resampling_, chunk_bytes))) {
    return kiv::outOfMemory();
  }
  if (!work_.fit(roomFor(after_resampling_, resamples() ? floatBytes(output_frames) : put_bytes))) {
    return kiv::outOfMemory();
  }
  queue_slack_ += get_bytes + static_cast<size_t>(output_frames) * destination_.frameBytes();
  // This replaces the queue, and with it anything already queued, which is why it suits only a new
  // stream.
  queue_.reset(KIV_DataQueueCreate(kPacketLength, queue_slack_));
  return queue_ ? 0 : -1;
}

int64_t KIV_AudioStream::mostOutputFor(int64_t frames) const {
  // Rounds up: 100 frames from 44100 to 48000 Hz make 108.8, so room is counted for 109.
  return (frames * destination_.rate + source_.rate - 1) / source_.rate;
}

// From the next output frame to a frame of the window, in the units of `position_`.
int64_t KIV_AudioStream::inputAheadOf(int64_t window_frame) const {
  // Clamped because, when the rate drops, the next output frame can lie beyond the given window
  // frame.
  return std::max<int64_t>(window_frame * destination_.rate - position_, 0);
}

// Tells before any of the chunk is read whether some stage would outgrow an int.
bool KIV_AudioStream::isTooLong(size_t chunk_bytes) const {
  const int64_t output_frames = mostOutputFor(static_cast<int64_t>(chunk_bytes) / source_.frameBytes());
  // Refusing here leaves the window and position untouched, so the stream can go on.
  return floatBytes(window_frames_) + roomFor(before_resampling_, chunk_bytes) > kSizeLimit ||
         roomFor(after_resampling_, floatBytes(output_frames)) > kSizeLimit;
}

int KIV_AudioStream::put(std::span<const uint8_t> input) {
  // Whole frames only: the stages count frames by dividing bytes, and a split frame would shift
  // the channels of all that follows.
  if (input.size() % source_.frameBytes() != 0) return kiv::fail("Can't add partial sample frames");
  if (resamples()) return putStaged(input);
  if (!after_resampling_.needed) return KIV_DataQueueWrite(queue_.get(), input.data(), input.size());

  if (!work_.fit(roomFor(after_resampling_, input.size()))) return kiv::outOfMemory();
  // The chain overwrites its buffer, so the caller's constant input is copied first.
  std::memcpy(work_.data(), input.data(), input.size());
  return deliver(input.size());
}

int KIV_AudioStream::putStaged(std::span<const uint8_t> input) {
  while (!input.empty()) {
    // With nothing staged, a large input skips the copy. If staging holds 30 of 100 bytes and 250
    // arrive, 70 complete it and the other 180 are processed directly.
    if (staged_ == 0 && input.size() >= stagingSize()) return process(input);
    const size_t taken = std::min(input.size(), stagingSize() - staged_);
    std::memcpy(staging_.get() + staged_, input.data(), taken);
    staged_ += taken;
    input = input.subspan(taken);
    // The count is cleared before processing, so a failed chunk is not staged again.
    if (staged_ == stagingSize() && process({staging_.get(), std::exchange(staged_, 0)}) < 0) return kiv::failed();
  }
  return 0;
}

int KIV_AudioStream::process(std::span<const uint8_t> chunk) {
  if (isTooLong(chunk.size())) return kiv::outOfMemory();
  if (addToWindow(chunk) < 0) return kiv::failed();
  // Never negative, since a chunk brings at least padding_ frames. The division below rounds down,
  // so the next position does not pass the ready frames.
  const int64_t ready_frames = window_frames_ - padding_;
  return resample(ready_frames, inputAheadOf(ready_frames) / source_.rate);
}

int KIV_AudioStream::addToWindow(std::span<const uint8_t> chunk) {
  const size_t filled = floatBytes(window_frames_);
  if (!window_.fit(filled + roomFor(before_resampling_, chunk.size()))) return kiv::outOfMemory();
  std::memcpy(window_.data() + filled, chunk.data(), chunk.size());
  runChain(before_resampling_, window_.data() + filled, chunk.size());
  // The first chain keeps the rate, so source frames and window frames correspond one to one.
  window_frames_ += std::ssize(chunk) / source_.frameBytes();
  return 0;
}

// Queues up to `output_frames` from the first `ready_frames` of the window, and slides the window on. After a failure
// the stream starts afresh, so that input which cannot be converted does not pile up.
int KIV_AudioStream::resample(int64_t ready_frames, int64_t output_frames) {
  // Too little input for one output frame is no failure: it stays in the window for the next
  // chunk.
  if (output_frames == 0) return 0;
  kiv::ScopeExit give_up([this] { restart(); });
  if (!work_.fit(roomFor(after_resampling_, floatBytes(output_frames)))) return kiv::outOfMemory();
  const std::optional<Progress> progress = converter_ ? KIV_AudioStreamProcessExternal(ready_frames, output_frames)
                                                      : KIV_AudioStreamResampleInternal(ready_frames, output_frames);
  if (!progress) return kiv::failed();
  // From here on the state is consistent, so a failing queue write does not restart the stream.
  give_up.dismiss();

  // From position 0 at 44100 to 48000 Hz, producing 108 frames and dropping 95 gives 108 * 44100 -
  // 95 * 48000 = 202800, or 4.225 input frames into the new window.
  position_ += progress->produced * source_.rate - progress->dropped * destination_.rate;
  window_frames_ -= progress->dropped;
  std::memmove(window_.data(), window_.data() + floatBytes(progress->dropped), floatBytes(window_frames_));
  return deliver(floatBytes(progress->produced));
}

auto KIV_AudioStream::KIV_AudioStreamResampleInternal(int64_t ready_frames, int64_t output_frames) -> Progress {
  // The filter gets the whole window, including the held-back frames, because it reads ahead of
  // the ready ones.
  kiv::audio::KIV_ResampleSinc(change_, {window_.data(), floatBytes(window_frames_)}, position_,
                               {work_.data(), floatBytes(output_frames)});
  const int64_t next_frame = (position_ + output_frames * source_.rate) / destination_.rate;
  // Keeps the history that the next output frame reads. Near the start the difference is negative
  // and nothing is dropped.
  return {std::clamp<int64_t>(next_frame - kiv::audio::kResamplerHistory, 0, ready_frames), output_frames};
}

// The library keeps its own history, and its output lags behind what it has taken.
auto KIV_AudioStream::KIV_AudioStreamProcessExternal(int64_t ready_frames, int64_t output_frames)
    -> std::optional<Progress> {
  // Only ready frames are offered. If the library takes 441 and returns 470 at 44100 to 48000 Hz,
  // position_ falls by 441000, which records 10 output frames still owed. It may therefore be
  // negative and must not be clamped.
  auto data = kiv::audio::RateLibraryData::between({window_.data(), floatBytes(ready_frames)},
                                                   {work_.data(), floatBytes(output_frames)}, change_.channels,
                                                   static_cast<double>(destination_.rate) / source_.rate);
  if (const int error = library_.src_process(converter_, &data)) {
    kiv::fail("src_process() failed: %s", library_.src_strerror(error));
    return std::nullopt;
  }
  return Progress{data.input_frames_used, data.output_frames_gen};
}

void KIV_AudioStream::KIV_AudioStreamResetInternal() {
  // The window's memory is kept for reuse; only its contents are forgotten.
  window_frames_ = 0;
  position_ = 0;
}

void KIV_AudioStream::KIV_AudioStreamResetExternal() {
  if (converter_) library_.src_reset(converter_);
}

void KIV_AudioStream::KIV_AudioStreamDeleteExternal() {
  // The converter must go before the library is unloaded, as src_delete is the library's own code.
  if (converter_) library_.src_delete(converter_);
  library_.unload();
}

int KIV_AudioStream::deliver(size_t bytes) {
  // Callers must have fitted work_ for the second chain's largest stage, since nothing grows it
  // here.
  return KIV_DataQueueWrite(queue_.get(), work_.data(), runChain(after_resampling_, work_.data(), bytes));
}

int KIV_AudioStream::get(std::span<uint8_t> output) {
  if (output.size() % destination_.frameBytes() != 0) return kiv::fail("Can't request partial sample frames");
  return static_cast<int>(KIV_DataQueueRead(queue_.get(), output.data(), output.size()));
}

int KIV_AudioStream::flush() {
  // With equal rates nothing is staged or held back, so there is nothing to push out.
  if (!resamples()) return 0;
  const int result = drain();
  // Runs even if draining failed, so leftover input cannot leak into the next run.
  restart();
  return result;
}

// Pushes the rest of the input through the resampler with silence.
int KIV_AudioStream::drain() {
  if (addToWindow({staging_.get(), staged_}) < 0) return kiv::failed();
  // Counted before the silence is added and rounded up, so each output frame that starts within
  // real input is delivered: 109 for 100 frames from 44100 to 48000 Hz, where process() would stop
  // at 108.
  const int64_t owed_frames = (inputAheadOf(window_frames_) + source_.rate - 1) / source_.rate;
  if (owed_frames == 0) return 0;

  if (!window_.fit(floatBytes(window_frames_ + padding_))) return kiv::outOfMemory();
  std::memset(window_.data() + floatBytes(window_frames_), 0, floatBytes(padding_));
  window_frames_ += padding_;
  // The silence stands in for the look-ahead, so the whole window counts as ready.
  return resample(window_frames_, owed_frames);
}

void KIV_AudioStream::restart() {
  // Converted output in the queue survives a restart; only clear() discards it.
  staged_ = 0;
  KIV_AudioStreamResetInternal();  // The window feeds the library too.
  KIV_AudioStreamResetExternal();
}

void KIV_AudioStream::clear() {
  KIV_DataQueueClear(queue_.get(), queue_slack_);
  restart();
}

KIV_AudioStream* KIV_NewAudioStream(KIV_AudioFormat src_format, uint8_t src_channels, int src_rate,
                                    KIV_AudioFormat dst_format, uint8_t dst_channels, int dst_rate) {
  if (src_channels == 0) return kiv::invalidParameter("src_channels");
  if (dst_channels == 0) return kiv::invalidParameter("dst_channels");
  const Layout source{src_format, src_channels, src_rate};
  const Layout destination{dst_format, dst_channels, dst_rate};
  // The constructor does not check its layouts, and later arithmetic divides by their rates.
  if (!kiv::audio::validateConversion(source, destination)) return kiv::failed();

  auto stream = kiv::make<KIV_AudioStream>(source, destination);
  if (!stream) return kiv::outOfMemory();
  // Ownership passes to the caller only after a successful open; otherwise the holder destroys the
  // stream on return.
  return stream->open() < 0 ? nullptr : stream.release();
}

int KIV_AudioStreamPut(KIV_AudioStream* stream, const void* buf, int len) {
  if (!stream) return kiv::invalidParameter("stream");
  if (!buf) return kiv::invalidParameter("buf");
  if (len < 0) return kiv::invalidParameter("len");
  // An empty put succeeds, but only after the pointer checks, so a null buffer fails even with
  // length 0.
  return len == 0 ? 0 : stream->put({static_cast<const uint8_t*>(buf), static_cast<size_t>(len)});
}

int KIV_AudioStreamGet(KIV_AudioStream* stream, void* buf, int len) {
  if (!stream) return kiv::invalidParameter("stream");
  if (!buf) return kiv::invalidParameter("buf");
  // Unlike a put, a negative length here yields 0 bytes and no error.
  return len <= 0 ? 0 : stream->get({static_cast<uint8_t*>(buf), static_cast<size_t>(len)});
}

int KIV_AudioStreamAvailable(KIV_AudioStream* stream) {
  // A null stream reads as empty without setting the error text, and a longer queue is reported as
  // INT_MAX.
  return stream ? static_cast<int>(std::min(stream->available(), kSizeLimit)) : 0;
}

int KIV_AudioStreamFlush(KIV_AudioStream* stream) {
  if (!stream) return kiv::invalidParameter("stream");
  return stream->flush();
}

void KIV_AudioStreamClear(KIV_AudioStream* stream) {
  if (stream) {
    stream->clear();
  } else {
    kiv::invalidParameter("stream");
  }
}

void KIV_FreeAudioStream(KIV_AudioStream* stream) { kiv::destroy(stream); }
