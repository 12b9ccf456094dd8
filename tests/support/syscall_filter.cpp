/*
 * Builds a classic BPF program for seccomp from rules kept in the order they were added, and
 * installs it on the calling thread. The program checks the architecture, loads the call number,
 * then tries each rule in turn. The first rule that matches gives the action, and a call that no
 * rule matches is allowed. Creation rules also load arguments, then load the number back for the
 * rules after them. With a callback, a detached thread runs it for each paused call and then lets
 * the call continue.
 */
#include "support/syscall_filter.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <stdexcept>
#include <future>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kThisArch = AUDIT_ARCH_AARCH64;
#else
// Zero marks a processor with no code here; unsupported_reason() then reports it and program()
// throws before anything is installed.
constexpr std::uint32_t kThisArch = 0;
#endif

constexpr std::uint32_t kNumberAt = offsetof(seccomp_data, nr);
constexpr std::uint32_t kArchAt = offsetof(seccomp_data, arch);

// The low 32 bits of argument `index`: flags and modes fit in them.
constexpr std::uint32_t argument_at(int index) {
    // Each argument is a 64-bit slot and a word load reads 32 bits, so on a big-endian machine the
    // low half is the slot's second four bytes.
    const auto at = static_cast<std::uint32_t>(offsetof(seccomp_data, args) + sizeof(std::uint64_t) * index);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return at + sizeof(std::uint32_t);
#else
    return at;
#endif
}

sock_filter load(std::uint32_t at) { return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, at); }
sock_filter give(std::uint32_t action) { return BPF_STMT(BPF_RET | BPF_K, action); }
sock_filter jump_if_equal(std::uint32_t value, std::uint8_t if_so, std::uint8_t if_not) {
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, if_so, if_not);
}
sock_filter jump_if_any(std::uint32_t bits, std::uint8_t if_so, std::uint8_t if_not) {
    return BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, if_so, if_not);
}

// The errno sits in the action's data bits, so it is masked to them and cannot spill into the
// action code.
std::uint32_t fail_with(int error) {
    return SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
}

}  // namespace

// Expects the call number in the accumulator: an equal number falls through to the action, and any
// other skips it to the next rule.
void SyscallFilter::on_call(long number, std::uint32_t action) {
    rules_.push_back(jump_if_equal(static_cast<std::uint32_t>(number), 0, 1));
    rules_.push_back(give(action));
}

SyscallFilter& SyscallFilter::fail(std::initializer_list<long> numbers, int error) {
    for (const long number : numbers) on_call(number, fail_with(error));
    return *this;
}

SyscallFilter& SyscallFilter::end_process_at(std::initializer_list<long> numbers) {
    for (const long number : numbers) on_call(number, SECCOMP_RET_KILL_PROCESS);
    return *this;
}

SyscallFilter& SyscallFilter::pause_at(std::initializer_list<long> numbers) {
    for (const long number : numbers) on_call(number, SECCOMP_RET_USER_NOTIF);
    return *this;
}

SyscallFilter& SyscallFilter::fail_creation(std::uint32_t flag_bits, mode_t mode_bits, int error) {
    struct Open {
        long number;
        int flags_index;
        int mode_index;
    };
    const Open opens[] = {
#ifdef SYS_open
        {SYS_open, 1, 2},
#endif
        {SYS_openat, 2, 3},
    };
    // __O_TMPFILE rather than O_TMPFILE, because O_TMPFILE includes O_DIRECTORY and a bit test
    // with it would also match plain directory opens.
    const std::uint32_t creating = O_CREAT | __O_TMPFILE;
    for (const Open& open : opens) {
        // The number is loaded again at the end, for the rules after this one.
        rules_.push_back(jump_if_equal(static_cast<std::uint32_t>(open.number), 0, 7));
        rules_.push_back(load(argument_at(open.flags_index)));
        // Jump offsets count from the next instruction. A false test here jumps 4, at the next
        // jump 3 and at the mode test 1, and all three land on the closing number load.
        rules_.push_back(jump_if_any(creating, 0, 4));
        rules_.push_back(jump_if_any(flag_bits, 0, 3));
        rules_.push_back(load(argument_at(open.mode_index)));
        // With no mode bits the test is against every bit, so it holds for any nonzero mode.
        rules_.push_back(jump_if_any(mode_bits != 0 ? static_cast<std::uint32_t>(mode_bits) : ~0u, 0, 1));
        rules_.push_back(give(fail_with(error)));
        rules_.push_back(load(kNumberAt));
    }
    return *this;
}

std::string SyscallFilter::unsupported_reason() {
    if (kThisArch == 0) return "no seccomp architecture code for this processor in the test support";
    if (::prctl(PR_GET_SECCOMP) < 0) return "this kernel has no seccomp";
    return {};
}

std::vector<sock_filter> SyscallFilter::program() const {
    if (const auto why = unsupported_reason(); !why.empty()) throw std::runtime_error(why);
    // A match skips the kill. The number is then loaded once for all rules, which expect it in the
    // accumulator.
    std::vector<sock_filter> program{
        load(kArchAt),
        jump_if_equal(kThisArch, 1, 0),
        give(SECCOMP_RET_KILL_PROCESS),  // a call of another architecture's numbers
        load(kNumberAt),
    };
    program.insert(program.end(), rules_.begin(), rules_.end());
    program.push_back(give(SECCOMP_RET_ALLOW));
    // The kernel refuses a filter from a process without CAP_SYS_ADMIN unless no_new_privs is set,
    // and the setting cannot be undone.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        throw std::system_error(errno, std::generic_category(), "PR_SET_NO_NEW_PRIVS");
    return program;
}

void SyscallFilter::install() const {
    std::vector<sock_filter> rules = program();
    const sock_fprog filter{static_cast<unsigned short>(rules.size()), rules.data()};
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        throw std::system_error(errno, std::generic_category(), "PR_SET_SECCOMP");
}

void SyscallFilter::install(Meanwhile meanwhile) const {
    std::vector<sock_filter> rules = program();
    // The thread comes first: a filter holds only the thread that installs
    // it and the threads that one starts later.
    std::promise<int> listener;
    std::thread([notices = listener.get_future(), meanwhile = std::move(meanwhile)]() mutable {
        // Blocks until the descriptor, or -1, is handed over. With -1 the first receive fails and
        // the thread ends.
        const int fd = notices.get();
        for (;;) {
            seccomp_notif call{};
            if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
                if (errno == EINTR) continue;
                return;
            }
            meanwhile(call.data);
            seccomp_notif_resp answer{};
            answer.id = call.id;
            // CONTINUE makes the kernel carry out the paused call as it was made. The id ties the
            // answer to that call.
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &answer);
        }
    }).detach();
    const sock_fprog filter{static_cast<unsigned short>(rules.size()), rules.data()};
    const long fd = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter);
    if (fd < 0) {
        const int error = errno;
        // The waiting thread is released before the throw, or it would wait on the future forever.
        listener.set_value(-1);
        throw std::system_error(error, std::generic_category(), "seccomp with a listener");
    }
    listener.set_value(static_cast<int>(fd));
}

}  // namespace corvane
