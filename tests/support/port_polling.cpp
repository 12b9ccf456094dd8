/*
 * Polls a CommPort's Input() in one-millisecond steps, gathering every byte it returns.
 * collect_input stops once enough bytes have arrived or a deadline has passed. input_during always
 * reads for the whole span.
 */
#include "support/port_polling.h"

#include <thread>

namespace corvane {

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(1);

}  // namespace

std::vector<std::uint8_t> collect_input(CommPort& port, std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::uint8_t> received;
    for (;;) {
        const auto bytes = port.Input();
        received.insert(received.end(), bytes.begin(), bytes.end());
        // Returns as soon as count is reached, possibly with extra bytes. Because the deadline is
        // checked after the read, a limit of 0 still reads once.
        if (received.size() >= count || std::chrono::steady_clock::now() >= deadline) return received;
        std::this_thread::sleep_for(kPollPause);
    }
}

std::vector<std::uint8_t> input_during(CommPort& port, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    std::vector<std::uint8_t> received;
    // do-while, so a zero span still makes one Input() call.
    do {
        const auto bytes = port.Input();
        received.insert(received.end(), bytes.begin(), bytes.end());
        std::this_thread::sleep_for(kPollPause);
    } while (std::chrono::steady_clock::now() < end);
    return received;
}

}  // namespace corvane
