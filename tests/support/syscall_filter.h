#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvane {

// A seccomp filter that makes chosen system calls of this process fail, or
// end the process where they are made: a disk error, a refusal or a crash
// at one exact step of a writer, without a disk that fails. It lasts for
// the rest of the process, so it is for a child of a test (run_in_child).
class SyscallFilter {
public:
    // Each of the calls `numbers` fails with `error`.
    SyscallFilter& fail(std::initializer_list<long> numbers, int error);
    // Opens that create a file (O_CREAT or O_TMPFILE) fail with `error` when
    // `flags` holds any of `flag_bits` and the mode asked for holds any of
    // `mode_bits` (any mode when none are given).
    SyscallFilter& fail_creation(std::uint32_t flag_bits, mode_t mode_bits, int error);
    // The process is ended by SIGSYS at the first of the calls `numbers`.
    SyscallFilter& end_process_at(std::initializer_list<long> numbers);
    // Each of the calls `numbers` waits while the `meanwhile` given to
    // install() runs, then goes on as it was made: what another program
    // does between two steps of a writer, without a race to win.
    SyscallFilter& pause_at(std::initializer_list<long> numbers);

    // Whether filters can be installed on this machine; why not, if not.
    static std::string unsupported_reason();
    // Throws std::system_error when the system refuses.
    void install() const;
    // `meanwhile` runs in a thread of its own that the filter does not
    // hold, with the paused call (its number and arguments; a pointer
    // argument points into this process).
    using Meanwhile = std::function<void(const seccomp_data& call)>;
    void install(Meanwhile meanwhile) const;

private:
    void on_call(long number, std::uint32_t action);
    std::vector<sock_filter> program() const;
    std::vector<sock_filter> rules_;
};

}  // namespace corvane
