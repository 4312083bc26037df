#include <vesk/checks/detail/execute.hpp>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <vesk/checks/detail/capture.hpp>
#include <vesk/checks/detail/descriptors.hpp>
#include <vesk/checks/detail/exception_text.hpp>
#include <vesk/checks/detail/exit_guard.hpp>
#include <vesk/checks/detail/lifecycle.hpp>
#include <vesk/checks/detail/recorded.hpp>
#include <vesk/checks/detail/thread.hpp>
#include <vesk/checks/detail/exception_text.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/skip.hpp>
#include <vesk/text/escape.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {

// Unbuffered, so that output of concurrent checks interleaves in whole writes: to a C stream,
// or straight to a file descriptor, where it survives the process.
class DirectBuf final : public std::streambuf {
 public:
  explicit DirectBuf(std::FILE* file) : file_(file) {}
  explicit DirectBuf(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n <= 0) return 0;
    const auto size = static_cast<std::size_t>(n);
    if (file_ != nullptr) return static_cast<std::streamsize>(std::fwrite(s, 1, size, file_));
    return detail::write_all(descriptor_, std::string_view(s, size)) ? n : 0;
  }
  int sync() override {
    if (file_ != nullptr) return std::fflush(file_) == 0 ? 0 : -1;
    return descriptor_ >= 0 ? 0 : -1;
  }

 private:
  std::FILE* file_ = nullptr;
  int descriptor_ = -1;
};

struct Abort {
  std::string message;
  std::string where;
  /// What reports give as the failure's message: `message`, or a line for several failures.
  std::string summary = {};
  /// Set for exceptions that carry no text (e.g. `throw 42`): their type name instead.
  std::optional<std::string> foreign_type = {};
};

std::string entry_location(const CheckEntry& entry) {
  return std::string(entry.source_path) + ":" + std::to_string(entry.start_line) + ":" +
         std::to_string(entry.start_col);
}

std::string location(const SourceLocation& at, const CheckEntry& entry) {
  if (at.file == nullptr || *at.file == '\0') return entry_location(entry);
  return std::string(at.file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// How the check's function ended, when it did not return success; a skip it asked for goes to
// `skipped`.
std::optional<Abort> run_function(const CheckEntry& entry, detail::Lifecycle* lifecycle,
                                  std::optional<std::string>& skipped) {
  try {
    if (detail::surrounded(entry, lifecycle)) {
      // Its failures are recorded as they happen, each where it stands.
      detail::run_surrounded(entry, lifecycle);
      return std::nullopt;
    }
    if (entry.run == nullptr)
      return Abort{.message = "the check has no function to run", .where = entry_location(entry)};
    RunResult result = entry.run();
    if (!result.ok()) return Abort{.message = result.failure(), .where = entry_location(entry)};
    return std::nullopt;
  } catch (const detail::Skipped& skip) {
    skipped = skip.reason();
    return std::nullopt;
  } catch (const Failure& failure) {
    return Abort{.message = failure.message(), .where = location(failure.where(), entry)};
  } catch (const std::exception&) {
    return Abort{.message = detail::uncaught_exception_text(), .where = entry_location(entry)};
  } catch (...) {
    std::string type = detail::current_exception_type();
    std::string message = "uncaught exception of type " + type;
    return Abort{.message = std::move(message),
                 .where = entry_location(entry),
                 .foreign_type = std::move(type)};
  }
}

// Several failures as one abort, located at the first: a line that counts them, then each on
// a line of its own after its location, the way compilers place diagnostics, so that editors
// find each.
Abort several(const std::vector<Abort>& failures) {
  const Abort& first = failures.front();
  const std::string count = std::to_string(failures.size()) + " failures";
  Abort all{.message = count + ":", .where = first.where};
  for (const Abort& failure : failures)
    all.message += "\n" + failure.where + ": " + failure.message;
  all.summary = count + ", the first at " + first.where + ": " +
                first.message.substr(0, first.message.find('\n'));
  return all;
}

// Runs the check's function; the failures it recorded and went on from come first, then how it
// ended.
std::optional<Abort> call(const CheckEntry& entry, detail::Lifecycle* lifecycle,
                          std::optional<std::string>& skipped) {
  detail::RecordedFailures recorded;
  std::optional<Abort> ended = run_function(entry, lifecycle, skipped);
  const std::vector<Failure>& failures = recorded.failures();
  if (failures.empty()) return ended;
  if (failures.size() == 1 && !ended)
    return Abort{.message = failures.front().message(),
                 .where = location(failures.front().where(), entry)};
  std::vector<Abort> all;
  all.reserve(failures.size() + 1);
  for (const Failure& failure : failures)
    all.push_back(Abort{.message = failure.message(), .where = location(failure.where(), entry)});
  if (ended) all.push_back(std::move(*ended));
  return several(all);
}

std::string record(const CheckEntry& entry, const Abort& abort) {
  std::string text = "thread '";
  text += entry.name;
  text += "' (" + std::to_string(detail::current_thread_id()) + ") panicked at " + abort.where +
          ":\n" + abort.message + "\n";
  return text;
}

// Empty when the outcome is what the check expects; else why it failed, beyond its own abort
// record (an empty note when that record says it all).
std::optional<std::string> judge(const ExpectFailure& expect, const std::optional<Abort>& abort) {
  using Mode = ExpectFailure::Mode;
  if (expect.mode == Mode::no) {
    if (abort) return std::string();
    return std::nullopt;
  }
  if (!abort) return std::string("test did not panic as expected");
  if (expect.mode == Mode::yes) return std::nullopt;
  if (abort->foreign_type) {
    return "expected panic with string value,\n found non-string value: `" + *abort->foreign_type +
           "`\n     expected substring: " + text::quoted(expect.message);
  }
  if (abort->message.find(expect.message) != std::string::npos) return std::nullopt;
  return "panic did not contain expected string\n      panic message: " +
         text::quoted(abort->message) + "\n expected substring: " + text::quoted(expect.message);
}

}  // namespace

CheckReport detail::execute(const CheckEntry& entry, const ExecuteSettings& settings) noexcept {
  CheckReport report;
  report.entry = &entry;
  const detail::RunningCheck running(entry);
  try {
    // Only the buffer the output goes to is made: each costs a copy of the global locale.
    std::optional<std::stringbuf> kept;
    std::optional<DirectBuf> direct;
    if (settings.nocapture) {
      direct.emplace(settings.out);
    } else if (settings.descriptor >= 0) {
      direct.emplace(settings.descriptor);
    } else {
      kept.emplace();
    }
    std::streambuf& buffer = kept ? static_cast<std::streambuf&>(*kept) : *direct;
    // Captured, the check's own writes to std::cout, std::cerr and std::clog join its output.
    std::streambuf* const captured = settings.nocapture ? nullptr : &buffer;

    std::optional<Abort> abort;
    std::optional<std::string> skipped;
    {
      detail::OutputScope scope(buffer, captured);
      const auto start = std::chrono::steady_clock::now();
      abort = call(entry, settings.lifecycle, skipped);
      report.seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Whatever this check did to the standard streams' formatting, the next one starts afresh.
    detail::restore_standard_streams();
    if (abort) {
      report.panic = record(entry, *abort);
      report.message = abort->summary.empty() ? abort->message : abort->summary;
      if (captured != nullptr) {
        captured->sputn(report.panic.data(), static_cast<std::streamsize>(report.panic.size()));
      } else if (settings.err != nullptr) {
        std::fwrite(report.panic.data(), 1, report.panic.size(), settings.err);
        std::fflush(settings.err);
      }
    }
    if (direct) {
      direct->pubsync();
    } else {
      report.output = std::move(*kept).str();
    }
    if (skipped && !abort) {
      // A failure recorded before the skip stands; without one the check is ignored.
      report.status = Status::ignored;
      report.note = std::move(*skipped);
    } else {
      const std::optional<std::string> note = judge(entry.expect_failure, abort);
      report.status = note ? Status::failed : Status::ok;
      report.note = note.value_or(std::string());
    }
  } catch (...) {
    // Only the runner's own bookkeeping gets here (e.g. out of memory).
    report.status = Status::failed;
    report.note = "the runner could not record this check";
  }
  return report;
}

}  // namespace vesk::checks::inline VESK_ABI
