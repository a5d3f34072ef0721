/*
 * Passes samples between the application and the card through a bounded buffer. The application
 * works one end with transfer, while the stream's own thread wakes every few milliseconds and
 * moves what real time has made due at the other, to the speaker or from the microphone. One lock
 * guards the buffer, and one condition variable wakes both sides. Faults come from the shared
 * sound_card, whose counters are compared with values kept by the stream.
 */
#include "pcm_stream.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kiv::host {
namespace {

constexpr int kLowestRate = 4000;
constexpr int kSmallestBufferMilliseconds = 20;
constexpr std::chrono::milliseconds kBurstPeriod(4);

std::mutex latest_lock;
StreamFormat latest;

}  // namespace

constinit SoundCard sound_card;

StreamFormat latestStreamFormat() {
  const std::scoped_lock lock(latest_lock);
  return latest;
}

bool acceptsRate(int rate) { return rate >= kLowestRate && rate <= sound_card.highest_rate; }

// A failed exchange reloads left, so two threads never take the same fault and the count never
// falls below 0.
bool takeOne(std::atomic<int>& faults) {
  int left = faults;
  while (left > 0 && !faults.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

PcmStream::PcmStream(const StreamFormat& format, int capacity_frames, std::function<void()> on_disconnect)
    : format_(format),
      capacity_(std::max(capacity_frames, format.rate * kSmallestBufferMilliseconds / 1000) * format.frameBytes()),
      on_disconnect_(std::move(on_disconnect)) {
  if (const char* path = std::getenv("KIV_HOST_WAV"); path && !format.capture) tape_.emplace(path, format);
  ++sound_card.streams_ever_opened;
  ++sound_card.open_streams;
  // Started last, when everything that the thread uses has been set up.
  thread_ = std::thread(&PcmStream::run, this);
}

PcmStream::~PcmStream() {
  // Takes a running stream out of running_streams before its thread ends.
  setRunning(false);
  {
    const std::scoped_lock lock(lock_);
    closing_ = true;
  }
  changed_.notify_all();
  thread_.join();
  --sound_card.open_streams;
}

void PcmStream::setRunning(bool running) {
  const std::scoped_lock lock(lock_, latest_lock);
  // A repeated call must neither count the stream twice nor restart its clock.
  if (running_ == running) return;
  running_ = running;
  if (running) {
    latest = format_;
    // Noting the count anew is what lets a restart end a stall.
    stalls_at_start_ = sound_card.stalls.load();
    // The clock begins afresh, so the time spent at rest does not fall due.
    started_ = Clock::now();
    frames_since_start_ = 0;
  }
  sound_card.running_streams += running ? 1 : -1;
}

bool PcmStream::isDisconnected() const {
  // A stream made without a handler never reports a disconnection.
  return on_disconnect_ && disconnections_at_birth_ != sound_card.disconnections;
}

int PcmStream::transfer(uint8_t* samples, int frames, std::chrono::nanoseconds timeout) {
  ++sound_card.transfers;
  if (isDisconnected()) return kDisconnected;
  if (takeOne(sound_card.empty_transfers)) return 0;
  const std::span wanted(samples, std::min<size_t>(frames, sound_card.frames_per_transfer) * format_.frameBytes());

  size_t moved = 0;
  std::unique_lock lock(lock_);
  // The condition itself moves samples: once before any waiting, so a timeout of 0 still moves
  // what fits, and again at each wake. A disconnection midway returns the frames moved so far, and
  // the next call reports it.
  changed_.wait_for(lock, timeout, [&] {
    moved += exchangeWithCaller(wanted.subspan(moved));
    return moved == wanted.size() || isDisconnected();
  });
  return static_cast<int>(moved / format_.frameBytes());
}

// The caller must hold lock_. An output stream takes only what fits, and a recording gives only
// what is there.
size_t PcmStream::exchangeWithCaller(std::span<uint8_t> samples) {
  const size_t count = std::min(samples.size(), format_.capture ? buffer_.size() : capacity_ - buffer_.size());
  if (format_.capture) {
    std::copy_n(buffer_.begin(), count, samples.begin());
    buffer_.erase(buffer_.begin(), buffer_.begin() + count);
  } else {
    buffer_.insert(buffer_.end(), samples.begin(), samples.begin() + count);
  }
  return count;
}

// Called with lock_ held. Frames that the application was too late for are not owed afterwards:
// the card moves what is possible and goes on from there.
void PcmStream::exchangeWithCard(int64_t frames) {
  const size_t possible = format_.capture ? capacity_ - buffer_.size() : buffer_.size();
  const size_t count = std::min<size_t>(frames * format_.frameBytes(), possible);
  if (format_.capture) {
    // The new bytes are zeros, which stand as the recording when there is no microphone.
    buffer_.resize(buffer_.size() + count);
    if (const auto microphone = sound_card.microphone.load()) microphone(std::span(buffer_).last(count));
  } else {
    const std::span played = std::span(buffer_).first(count);
    if (const auto speaker = sound_card.speaker.load()) speaker(played);
    if (tape_) tape_->append(played);
    buffer_.erase(buffer_.begin(), buffer_.begin() + count);
  }
  position_ += count / format_.frameBytes();
}

void PcmStream::run() {
  std::unique_lock lock(lock_);
  while (!changed_.wait_for(lock, kBurstPeriod, [&] { return closing_; })) {
    if (isDisconnected()) {
      // Unlocked first, so the handler may use the stream. The thread then ends, so it is told
      // only once.
      lock.unlock();
      changed_.notify_all();
      return on_disconnect_();
    }
    if (!running_ || isStalled()) continue;
    // Counted from the start, so rounding does not add up: at 44100 Hz, 4, 8 and 12 ms give 176,
    // 352 and 529 frames, hence bursts of 176, 176 and 177.
    const int64_t due = (Clock::now() - started_) * format_.rate / std::chrono::seconds(1);
    exchangeWithCard(due - std::exchange(frames_since_start_, due));
    changed_.notify_all();
  }
}

}  // namespace kiv::host
