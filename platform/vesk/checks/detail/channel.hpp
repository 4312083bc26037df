#pragma once
// The private channel from a test process to its supervisor: what happens to each check,
// framed in its event ring. Both ends are the same program on the same machine, so values travel in
// the machine's own byte order.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// How far the test process's standard output and error spools reached when an event was
/// sent: what they hold before that was written before the event.
struct SpoolEnds {
  /// Not measured: the process runs several checks at once, and output goes by as it comes.
  static constexpr std::uint64_t kUntracked = ~std::uint64_t{0};
  std::uint64_t out = kUntracked;
  std::uint64_t err = kUntracked;

  bool tracked() const noexcept { return out != kUntracked; }
};

/// One event of a test process.
struct ChildEvent {
  enum class Kind : std::uint8_t { started = 1, running_long, finished, done, error };
  Kind kind = Kind::done;
  std::uint32_t position = 0;  ///< of the check in the supervisor's list
  SpoolEnds ends;
  std::chrono::milliseconds threshold{0};  ///< `running_long`: the notice's threshold
  CheckReport report;                      ///< `finished`; its `entry` is left unset
  std::string error;                       ///< `error`: a failure that belongs to no check
};

/// The frame of `event`, to be written whole.
std::string encode(const ChildEvent& event);

/// Cuts the bytes read from the channel into events. A frame cut short stays until the rest
/// comes; one that cannot be read ends the decoding, and the process counts as ended without
/// a finished report.
class EventDecoder {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  /// The next whole event, if one is there.
  std::optional<ChildEvent> next();

 private:
  std::string buffer_;
  std::size_t at_ = 0;
  bool broken_ = false;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
