#include "io/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>

#include "io/output_file.h"

namespace halvorin::picturebox {
namespace {

// The signals that end a process by default and that a user or the system sends to a process
// that is writing: the terminal hanging up, an interrupt, a reader gone, a request to stop, the
// file size limit.
constexpr int kCleanupSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ};

// A slot is free, reserved (its temporary being made, or found not to be), or listed (made:
// the handler may remove it).
enum SlotState : int { kFree = 0, kReserved = 1, kListed = 2 };

// Our names are 11 characters; a longer one is not listed.
constexpr std::size_t kLongestName = 15;

struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;
  // The thread that reserved it, which a handler running on that thread must not wait for.
  std::atomic<pthread_t> owner{};
  char name[kLongestName + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

// More than any host writes at once; a full table only costs the clean-up on a signal.
constinit Slot slots[256];

// Set by the first clean-up: from then on no temporary is made, so that none is made after the
// clean-up has passed its slot.
constinit std::atomic<bool> endingBySignal{false};

std::uint64_t mix(std::uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

void waitBriefly() {
  struct timespec pause {
    0, 100'000
  };
  ::nanosleep(&pause, nullptr);
}

void removeTemporariesAndDie(int signalNumber) {
  const int savedErrno = errno;
  // Every thread that reserves a slot after this sees it, and makes nothing; one that reserved
  // before is making its temporary with the signals blocked, and is waited for.
  endingBySignal.store(true, std::memory_order_seq_cst);
  const pthread_t self = ::pthread_self();
  for (Slot& slot : slots) {
    int state = slot.state.load(std::memory_order_seq_cst);
    while (state == kReserved &&
           !::pthread_equal(slot.owner.load(std::memory_order_relaxed), self)) {
      waitBriefly();
      state = slot.state.load(std::memory_order_seq_cst);
    }
    if (state == kListed) ::unlinkat(slot.folder, slot.name, 0);
  }
  // Ends the process by the same signal with its default action once this handler returns (the
  // signal is blocked until then), so the parent sees "killed by signal".
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signalNumber, &defaultAction, nullptr);
  ::raise(signalNumber);
  errno = savedErrno;
}

// The process id, asked for once and again in a child after a fork: a name costs no system call.
std::atomic<pid_t> processId{0};

// In a child after a fork: the temporaries listed are its parent's, which a signal to the child
// must not remove, and a slot reserved by a thread the child does not have would keep its
// clean-up waiting for ever.
void forgetParentsTemporaries() {
  processId.store(::getpid());
  for (Slot& slot : slots) slot.state.store(kFree, std::memory_order_relaxed);
}

pid_t thisProcess() {
  static const bool watched = [] {
    ::pthread_atfork(nullptr, nullptr, forgetParentsTemporaries);
    processId.store(::getpid());
    return true;
  }();
  static_cast<void>(watched);
  return processId.load(std::memory_order_relaxed);
}

// Set once a host installed the clean-up: until then no signal removes temporaries, and there
// is nothing to block.
std::atomic<bool> cleanupInstalled{false};

}  // namespace

std::string temporaryFileName() {
  // Seeded once per process; the counter keeps names apart within it and the process id after
  // a fork. Names are only a first guess: the temporary is created exclusively.
  static const std::uint64_t seed =
      (std::uint64_t{std::random_device{}()} << 32) ^ std::uint64_t{std::random_device{}()};
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits = mix(seed ^ mix(counter.fetch_add(1, std::memory_order_relaxed)) ^
                           static_cast<std::uint64_t>(thisProcess()));
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".hv";
  for (int i = 0; i < 8; ++i) {
    name += kAlphabet[bits % 36];
    bits /= 36;
  }
  return name;
}

CleanupSignalsBlocked::CleanupSignalsBlocked() noexcept
    : active_(cleanupInstalled.load(std::memory_order_acquire)) {
  if (!active_) return;
  sigset_t blocked;
  ::sigemptyset(&blocked);
  for (int signalNumber : kCleanupSignals) ::sigaddset(&blocked, signalNumber);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &saved_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked() {
  if (active_) ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

int reserveTemporary(int folder, const char* name) noexcept {
  const std::size_t length = std::strlen(name);
  if (length > kLongestName) return -1;
  for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
    Slot& slot = slots[i];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kReserved, std::memory_order_acquire)) {
      continue;
    }
    slot.folder = folder;
    slot.owner.store(::pthread_self(), std::memory_order_relaxed);
    std::memcpy(slot.name, name, length + 1);
    // Published before the question below: a clean-up that has not begun yet will see the slot
    // reserved and wait for it, one that has begun is seen here.
    slot.state.store(kReserved, std::memory_order_seq_cst);
    if (endingBySignal.load(std::memory_order_seq_cst)) {
      slot.state.store(kFree, std::memory_order_release);
      for (;;) ::pause();  // the signals are blocked here: the clean-up's thread ends us
    }
    return i;
  }
  if (endingBySignal.load(std::memory_order_seq_cst)) {
    for (;;) ::pause();
  }
  return -1;
}

void settleTemporary(int slot, bool made) noexcept {
  if (slot >= 0) slots[slot].state.store(made ? kListed : kFree, std::memory_order_release);
}

void unlistTemporary(int slot) noexcept {
  if (slot >= 0) slots[slot].state.store(kFree, std::memory_order_release);
}

void installTemporaryFileCleanup() {
  for (int signalNumber : kCleanupSignals) {
    struct sigaction current {};
    if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
    const bool isDefault = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
    if (!isDefault) continue;  // the host's own choice, e.g. SIGHUP ignored under nohup
    struct sigaction cleanup {};
    cleanup.sa_handler = removeTemporariesAndDie;
    ::sigemptyset(&cleanup.sa_mask);
    for (int other : kCleanupSignals) ::sigaddset(&cleanup.sa_mask, other);
    // Blocking starts before the handler can run.
    cleanupInstalled.store(true, std::memory_order_release);
    ::sigaction(signalNumber, &cleanup, nullptr);
  }
}

}  // namespace halvorin::picturebox
