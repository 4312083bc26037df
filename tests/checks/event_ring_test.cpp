// The event ring between a test process and its supervisor, across a real fork: what is
// written arrives whole and in order, through a ring that fills up, and outlives its writer.

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vesk/checks/detail/event_ring.hpp>

namespace checks_test {
namespace {

using vesk::checks::detail::ChildEvent;
using vesk::checks::detail::EventDecoder;
using vesk::checks::detail::EventRing;

ChildEvent finished(std::uint32_t position, std::size_t output_size) {
  ChildEvent e;
  e.kind = ChildEvent::Kind::finished;
  e.position = position;
  e.report.output = std::string(output_size, static_cast<char>('a' + position % 26));
  e.report.note = "note " + std::to_string(position);
  return e;
}

// The writer's events: small ones, and some larger than the whole ring.
std::vector<ChildEvent> events() {
  std::vector<ChildEvent> all;
  for (std::uint32_t i = 0; i < 200; ++i) {
    all.push_back(finished(i, i % 50 == 7 ? 1'500'000 : i * 10));
  }
  return all;
}

// Runs `write` in a forked process; returns its wait status once it ended, reading the ring
// all along (slowly, so that the writer finds it full).
int run_writer(EventRing& ring, EventDecoder& decoder, void (*write)(EventRing&)) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    write(ring);
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    ring.read(decoder);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ring.read(decoder);
  return status;
}

TEST(EventRing, CarriesEventsLargerThanItselfWholeAndInOrder) {
  std::optional<EventRing> ring = EventRing::create();
  ASSERT_TRUE(ring);
  EventDecoder decoder;
  const int status = run_writer(*ring, decoder, [](EventRing& r) {
    for (const ChildEvent& e : events()) r.write(encode(e), [] {});
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  for (const ChildEvent& want : events()) {
    const std::optional<ChildEvent> got = decoder.next();
    ASSERT_TRUE(got) << "missing event " << want.position;
    EXPECT_EQ(got->position, want.position);
    EXPECT_EQ(got->report.output, want.report.output) << want.position;
    EXPECT_EQ(got->report.note, want.report.note);
  }
  EXPECT_FALSE(decoder.next());
}

TEST(EventRing, KeepsWhatWasWrittenWhenTheWriterDies) {
  std::optional<EventRing> ring = EventRing::create();
  ASSERT_TRUE(ring);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (std::uint32_t i = 0; i < 3; ++i) ring->write(encode(finished(i, 100)), [] {});
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));

  EventDecoder decoder;
  ring->read(decoder);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::optional<ChildEvent> got = decoder.next();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->position, i);
  }
  EXPECT_FALSE(decoder.next());
}

}  // namespace
}  // namespace checks_test
