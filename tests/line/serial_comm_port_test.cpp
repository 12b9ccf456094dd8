#include "platform/serial_comm_port.h"
#include "platform/vb_error.h"

#include "support/core_application.h"
#include "support/port_polling.h"
#include "support/rtu_check.h"
#include "support/simulated_line.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Input registers 0x1000.. of ID 1, all 30 of them: the console's PV poll.
const Bytes kPvPollId1 = {0x01, 0x04, 0x10, 0x00, 0x00, 0x1E, 0x74, 0xC2};
constexpr std::size_t kPvReplyLength = 3 + 30 * 2 + 2;

Bytes pv_poll(std::uint8_t id) { return with_rtu_crc({id, 0x04, 0x10, 0x00, 0x00, 0x1E}); }

// The number of the VbError `action` raises, 0 if it raises none.
int error_number(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) {
        return error.number();
    }
    return 0;
}

// The register values a reply to a PV poll carries, big-endian pairs.
std::vector<std::uint16_t> registers_in(const Bytes& reply) {
    std::vector<std::uint16_t> values;
    for (std::size_t i = 3; i + 1 < reply.size() - 2; i += 2)
        values.push_back(static_cast<std::uint16_t>(reply[i] << 8 | reply[i + 1]));
    return values;
}

// Runs the event loop, as the program does between timer ticks, until
// `done` holds or `limit` has passed; returns done().
bool run_event_loop_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 2s) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    check.start(5ms);
    loop.exec();
    return done();
}

// How many of this process's descriptors are open on `device`.
int descriptors_on(const std::filesystem::path& device) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && (target == device.string() || target == device.string() + " (deleted)")) ++count;
    }
    return count;
}

class SerialCommPortLine : public ::testing::Test {
protected:
    void open(SerialCommPort& port, const std::string& settings = "19200,N,8,2") {
        port.set_CommPort(1);
        port.set_Settings(settings);
        port.set_PortOpen(true);
    }

    CoreApplication app_;
};

TEST_F(SerialCommPortLine, PvPollGetsTheControllersWholeReply) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    EXPECT_EQ(line.controllers().line_settings(), "19200,N,8,2 raw");

    ASSERT_EQ(with_rtu_crc({0x01, 0x04, 0x10, 0x00, 0x00, 0x1E}), kPvPollId1);
    port.Output(kPvPollId1);
    const Bytes reply = collect_input(port, kPvReplyLength);

    ASSERT_EQ(reply.size(), kPvReplyLength);
    EXPECT_EQ(reply[0], 0x01);
    EXPECT_EQ(reply[1], 0x04);
    EXPECT_EQ(reply[2], 60);
    EXPECT_TRUE(has_valid_rtu_crc(reply));
    const auto values = registers_in(reply);
    ASSERT_EQ(values.size(), 30u);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 100 + i) << "register " << i;
    EXPECT_EQ(line.requests(), std::vector<Bytes>{kPvPollId1});
    EXPECT_TRUE(port.Input().empty());
}

TEST_F(SerialCommPortLine, InputWithNothingPendingIsEmptyAndDoesNotWait) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(port.Input().empty());
}

TEST_F(SerialCommPortLine, InputAndOutputNeedAnOpenPort) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    const auto input = [&] { port.Input(); };
    const auto output = [&] { port.Output(kPvPollId1); };

    EXPECT_EQ(error_number(input), err::CommNeedsOpenPort);
    EXPECT_EQ(error_number(output), err::CommNeedsOpenPort);
    open(port);
    port.set_PortOpen(false);
    port.set_PortOpen(false);  // closing a closed port is no error
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(error_number(input), err::CommNeedsOpenPort);
    EXPECT_EQ(error_number(output), err::CommNeedsOpenPort);
    EXPECT_TRUE(line.requests().empty());
}

TEST_F(SerialCommPortLine, PortThatLeadsNowhereIsAnInvalidPortNumber) {
    SimulatedLine line;
    line.make_port_dangling(1);
    SerialCommPort port(line.folder());
    EXPECT_EQ(error_number([&] { open(port); }), err::CommInvalidPortNumber);
    EXPECT_FALSE(port.PortOpen());

    // No link and no /dev/ttyS<n-1> either.
    port.set_CommPort(4000);
    EXPECT_EQ(error_number([&] { port.set_PortOpen(true); }), err::CommInvalidPortNumber);
    EXPECT_FALSE(port.PortOpen());

    for (const std::int16_t number : {0, -1, -32768})
        EXPECT_EQ(error_number([&] { port.set_CommPort(number); }), err::CommInvalidPortNumber) << number;
    EXPECT_EQ(port.CommPort_number(), 4000);
}

TEST_F(SerialCommPortLine, PortNumberAndOpeningAgainNeedAClosedPort) {
    SimulatedLine line;
    line.link_port(2);
    SerialCommPort port(line.folder());
    open(port);
    EXPECT_EQ(error_number([&] { port.set_CommPort(2); }), err::CommPortAlreadyOpen);
    EXPECT_EQ(error_number([&] { port.set_PortOpen(true); }), err::CommPortAlreadyOpen);
    EXPECT_EQ(port.CommPort_number(), 1);
    EXPECT_TRUE(port.PortOpen());

    port.set_PortOpen(false);
    port.set_CommPort(2);
    port.set_PortOpen(true);
    port.Output(kPvPollId1);
    EXPECT_EQ(collect_input(port, kPvReplyLength).size(), kPvReplyLength);
}

TEST_F(SerialCommPortLine, SettingsTextItCannotReadRaises380AndChangesNothing) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    const std::vector<std::string> texts = {"", "abc", "19200,X,8,2", "19200,N,9,2", "19200,N,8,3",
                                            "0,N,8,2", "19200,N,8", "19200,N,8,2,1"};
    port.set_Settings("19200,N,8,2");
    for (const bool opened : {false, true}) {
        if (opened) open(port);
        for (const auto& text : texts) {
            EXPECT_EQ(error_number([&] { port.set_Settings(text); }), err::InvalidPropertyValue)
                << '"' << text << "\" open=" << opened;
            EXPECT_EQ(port.Settings(), "19200,N,8,2");
        }
    }
    EXPECT_EQ(line.controllers().line_settings(), "19200,N,8,2 raw");
}

TEST_F(SerialCommPortLine, SettingsReachTheLineAtOpenAndAtOnceWhileOpen) {
    // A pty has no parity and always 8 data bits (kernels differ in whether
    // they refuse other formats or ignore them), so the line shows speed and
    // stop bits only.
    struct Case {
        std::string text;
        std::string on_the_line;
    };
    const std::vector<Case> cases = {
        {"9600,n,8,1", "9600,N,8,1 raw"},   {"38400,N,8,2", "38400,N,8,2 raw"},
        {"57600,N,8,1", "57600,N,8,1 raw"}, {"1200,N,8,2", "1200,N,8,2 raw"},
        {"115200,N,8,1", "115200,N,8,1 raw"},
        {"12345,N,8,2", "12345,N,8,2 raw"},  // no B-constant: the custom-rate path
    };
    SimulatedLine line;
    for (const auto& [text, on_the_line] : cases) {
        SerialCommPort at_open(line.folder());
        open(at_open, text);
        EXPECT_EQ(line.controllers().line_settings(), on_the_line) << text << " at open";
        at_open.set_PortOpen(false);
    }
    SerialCommPort changed(line.folder());
    open(changed);
    for (const auto& [text, on_the_line] : cases) {
        changed.set_Settings(text);
        EXPECT_EQ(line.controllers().line_settings(), on_the_line) << text << " while open";
        EXPECT_EQ(changed.Settings(), text);
    }
}

TEST_F(SerialCommPortLine, FormatATtyCannotRunIsRefusedAndTheLineKeepsItsOwn) {
    // Both read fine as texts; termios has no 4-bit characters, and 1.5 stop
    // bits only exist for 5-bit ones.
    const std::vector<std::string> texts = {"19200,N,4,1", "19200,E,8,1.5"};
    SimulatedLine line;
    for (const auto& text : texts) {
        SerialCommPort port(line.folder());
        EXPECT_EQ(error_number([&] { open(port, text); }), err::CommSettingsError) << text;
        EXPECT_FALSE(port.PortOpen());
    }
    SerialCommPort port(line.folder());
    open(port, "9600,N,8,1");
    for (const auto& text : texts) {
        EXPECT_EQ(error_number([&] { port.set_Settings(text); }), err::CommSettingsError) << text;
        EXPECT_EQ(port.Settings(), "9600,N,8,1");
        EXPECT_EQ(line.controllers().line_settings(), "9600,N,8,1 raw");
    }
}

TEST_F(SerialCommPortLine, VanishedDeviceFailsEveryCallUntilClosed) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    line.go_away();

    for (int i = 0; i < 3; ++i) EXPECT_EQ(error_number([&] { port.Input(); }), err::CommReadError) << i;
    EXPECT_EQ(error_number([&] { port.Output(kPvPollId1); }), err::CommReadError);
    EXPECT_TRUE(port.PortOpen());

    port.set_PortOpen(false);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(error_number([&] { port.Input(); }), err::CommNeedsOpenPort);
}

// Tests run side by side, each on a pty of its own. A pty made after the
// line vanished (here, or by a test beside this one) must not get its name,
// or a console trying its port again would talk to another test's line.
TEST_F(SerialCommPortLine, AVanishedLinesNameGoesToNoOtherLine) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    line.go_away();
    EXPECT_EQ(error_number([&] { port.Input(); }), err::CommReadError);
    port.set_PortOpen(false);
    ASSERT_EQ(descriptors_on(line.device()), 0);

    std::vector<int> later_ptys;
    for (int n = 0; n < 3; ++n) {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        later_ptys.insert(later_ptys.end(), {master, slave});
        EXPECT_NE(::ttyname(slave), line.device().string());
    }
    EXPECT_EQ(error_number([&] { port.set_PortOpen(true); }), err::CommInvalidPortNumber);
    EXPECT_FALSE(port.PortOpen());
    for (const int descriptor : later_ptys) ::close(descriptor);
}

TEST_F(SerialCommPortLine, VanishedDeviceIsLetGoWhileTheEventLoopRuns) {
    // Qt watches the tty too while the program idles in its event loop; on a
    // hung-up tty its watcher fires without pause until someone closes it.
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    ASSERT_EQ(descriptors_on(line.device()), 1);
    line.go_away();

    EXPECT_TRUE(run_event_loop_until([&] { return descriptors_on(line.device()) == 0; }));
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(error_number([&] { port.Input(); }), err::CommReadError);
    port.set_PortOpen(false);
}

TEST_F(SerialCommPortLine, BytesQtTookInDuringTheEventLoopStillComeThroughInput) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    port.Output(kPvPollId1);
    line.controllers().wait_for_requests(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const Bytes reply = collect_input(port, kPvReplyLength, 1s);
    EXPECT_EQ(reply.size(), kPvReplyLength);
    EXPECT_TRUE(has_valid_rtu_crc(reply));
}

// A line that floods the port between two reads (a babbling device, a
// garbage storm) costs at most kMostInput bytes of memory, however long the
// program idles between reads: the oldest bytes go, the newest come through
// Input in their order.
TEST_F(SerialCommPortLine, AFloodBetweenReadsKeepsOnlyTheNewestBytes) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string device = ::ttyname(slave);
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    TempProgramFolder folder;
    folder.link_port(1, device);
    SerialCommPort port(folder.folder());
    open(port);

    // Byte i of the flood is i mod 251: a run of bytes that follow each other
    // has no gap inside it.
    constexpr std::size_t kFlood = 1024 * 1024;
    auto flood_byte = [](std::size_t i) { return static_cast<std::uint8_t>(i % 251); };
    std::atomic<std::size_t> written{0};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        Bytes chunk(4096);
        while (written < kFlood && !stop) {
            for (std::size_t k = 0; k < chunk.size(); ++k) chunk[k] = flood_byte(written + k);
            const std::size_t want = std::min(chunk.size(), kFlood - written);
            const ssize_t count = ::write(master, chunk.data(), want);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
            } else {
                pollfd room{master, POLLOUT, 0};
                ::poll(&room, 1, 20);
            }
        }
    });

    std::size_t largest = 0;
    std::size_t gap_at = 0;  // 0: none
    Bytes last;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        // The program between two ticks: the event loop runs, nobody reads.
        run_event_loop_until([] { return false; }, 20ms);
        const bool flood_over = written == kFlood;
        Bytes received = port.Input();
        if (received.empty() && flood_over) break;
        if (std::chrono::steady_clock::now() > deadline) break;
        largest = std::max(largest, received.size());
        for (std::size_t k = 1; k < received.size() && gap_at == 0; ++k)
            if (received[k] != (received[k - 1] + 1) % 251) gap_at = k;
        if (!received.empty()) last = std::move(received);
    }
    stop = true;
    writer.join();
    ::close(master);

    EXPECT_EQ(written, kFlood);
    EXPECT_EQ(gap_at, 0u) << "bytes went missing inside one read";
    EXPECT_LE(largest, SerialCommPort::kMostInput);
    EXPECT_GT(largest, 0u);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), flood_byte(kFlood - 1)) << "the newest byte comes through";
    port.set_PortOpen(false);
}

TEST_F(SerialCommPortLine, WriteToAVanishedDeviceRaises8020) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    line.go_away();
    EXPECT_EQ(error_number([&] { port.Output(kPvPollId1); }), err::CommReadError);
    EXPECT_EQ(error_number([&] { port.Input(); }), err::CommReadError);
}

TEST_F(SerialCommPortLine, PortHeldByAnotherControlIsAlreadyOpen) {
    SimulatedLine line;
    SerialCommPort first(line.folder());
    open(first);
    SerialCommPort second(line.folder());
    EXPECT_EQ(error_number([&] { open(second); }), err::CommPortAlreadyOpen);
    EXPECT_FALSE(second.PortOpen());

    first.set_PortOpen(false);
    second.set_PortOpen(true);
    second.Output(kPvPollId1);
    EXPECT_EQ(collect_input(second, kPvReplyLength).size(), kPvReplyLength);
}

// Another program with the port open: a child process holding it until told
// to let go.
class PortHolderProcess {
public:
    explicit PortHolderProcess(const ProgramFolder& folder) {
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char opened = 'n';
            SerialCommPort holder(folder);
            try {
                holder.set_PortOpen(true);
                opened = 'y';
            } catch (...) {
                // Reported through the pipe: nothing may escape into the
                // copy of the test runner this child is.
            }
            (void)!::write(ready[1], &opened, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);  // returns when the test closes its end
            if (opened == 'y') holder.set_PortOpen(false);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        ready_ = ready[0];
        release_ = release[1];
    }

    ~PortHolderProcess() { let_go(); }

    // Waits (at most 5 s) for the child to report whether it opened the port.
    bool holding() {
        pollfd answer{ready_, POLLIN, 0};
        char opened = 'n';
        return ::poll(&answer, 1, 5000) == 1 && ::read(ready_, &opened, 1) == 1 && opened == 'y';
    }

    void let_go() {
        if (pid_ <= 0) return;
        ::close(release_);
        ::close(ready_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
    int release_ = -1;
};

TEST_F(SerialCommPortLine, PortHeldByAnotherProgramIsAlreadyOpen) {
    SimulatedLine line;
    PortHolderProcess other(line.folder());
    ASSERT_TRUE(other.holding());

    SerialCommPort port(line.folder());
    EXPECT_EQ(error_number([&] { open(port); }), err::CommPortAlreadyOpen);
    EXPECT_FALSE(port.PortOpen());

    other.let_go();
    port.set_PortOpen(true);
    EXPECT_TRUE(port.PortOpen());
}

TEST_F(SerialCommPortLine, EachControllerOnASharedLineAnswersItsOwnPoll) {
    SimulatedLine line({1, 5, 12});
    SerialCommPort port(line.folder());
    open(port);
    for (const std::uint8_t id : {5, 1, 12, 5}) {
        port.Output(pv_poll(id));
        const Bytes reply = collect_input(port, kPvReplyLength);
        ASSERT_EQ(reply.size(), kPvReplyLength) << "ID " << int(id);
        EXPECT_EQ(reply[0], id);
        EXPECT_TRUE(has_valid_rtu_crc(reply));
        const auto values = registers_in(reply);
        EXPECT_EQ(values.front(), id * 100);
        EXPECT_EQ(values.back(), id * 100 + 29);
    }
}

TEST_F(SerialCommPortLine, ControllerThatDoesNotAnswerLeavesInputEmpty) {
    struct Case {
        std::uint8_t id;
        const char* why;
    };
    const std::vector<Case> cases = {{5, "served but silent"}, {7, "not on the line"}};
    SimulatedLine line({1, 5});
    line.set_mode(5, "silent");
    SerialCommPort port(line.folder());
    open(port);
    for (const auto& [id, why] : cases) {
        line.controllers().clear_requests();
        port.Output(pv_poll(id));
        // Once the simulator has taken the request in, any answer is on its way.
        line.controllers().wait_for_requests(1);
        EXPECT_TRUE(input_during(port, 50ms).empty()) << why;
    }
    port.Output(pv_poll(1));
    EXPECT_EQ(collect_input(port, kPvReplyLength).size(), kPvReplyLength);
}

TEST_F(SerialCommPortLine, ControllersAnswerOnlyAtTheirSpeedAndFollowABaudWrite) {
    SimulatedLine line({1, 5});
    line.controllers().set_speed(9600);
    SerialCommPort port(line.folder());
    const auto answers_poll = [&](std::uint8_t id) {
        line.controllers().clear_requests();
        port.Output(pv_poll(id));
        line.controllers().wait_for_requests(1);
        return collect_input(port, kPvReplyLength, 200ms).size() == kPvReplyLength;
    };
    open(port, "19200,N,8,2");
    EXPECT_FALSE(answers_poll(1)) << "at 19200 the request is noise to a controller at 9600";
    port.set_Settings("9600,N,8,2");
    EXPECT_TRUE(answers_poll(1));

    // ID 5's BAUD (register 53) written with code 64: it answers at 9600,
    // then listens at 19200 only; ID 1 stays at 9600.
    port.Output(with_rtu_crc({0x05, 0x06, 0x00, 0x35, 0x00, 0x40}));
    EXPECT_EQ(collect_input(port, 8).size(), 8u);
    EXPECT_FALSE(answers_poll(5));
    port.set_Settings("19200,N,8,2");
    EXPECT_TRUE(answers_poll(5));
    EXPECT_FALSE(answers_poll(1));
}

TEST_F(SerialCommPortLine, EveryByteValueCrossesTheLineUnchanged) {
    // Values a cooked tty would turn, eat or act on: CR, LF, XON, XOFF, ^C,
    // ^Z, DEL, bytes with the top bit set.
    const std::vector<std::uint16_t> awkward = {0x0D0A, 0x1113, 0x0304, 0x1A7F, 0x80FF, 0x0A0D, 0x0000, 0xFFFF};
    SimulatedLine line;
    for (std::size_t i = 0; i < awkward.size(); ++i)
        line.controllers().set_input_register(1, 0x1000 + static_cast<int>(i), awkward[i]);
    SerialCommPort port(line.folder());
    open(port);

    port.Output(kPvPollId1);
    const Bytes reply = collect_input(port, kPvReplyLength);
    ASSERT_EQ(reply.size(), kPvReplyLength);
    const auto values = registers_in(reply);
    EXPECT_EQ(std::vector<std::uint16_t>(values.begin(), values.begin() + awkward.size()), awkward);

    // And the other way: a register write whose value is awkward too.
    const Bytes write = with_rtu_crc({0x01, 0x06, 0x00, 0x0D, 0x11, 0x13});
    line.controllers().clear_requests();
    port.Output(write);
    EXPECT_EQ(collect_input(port, write.size()), write);  // a write is answered by its echo
    EXPECT_EQ(line.requests(), std::vector<Bytes>{write});
    EXPECT_EQ(line.controllers().holding_register(1, 0x0D), 0x1113);
}

TEST_F(SerialCommPortLine, SimulatorFaultModesShowOnTheLine) {
    SimulatedLine line;
    SerialCommPort port(line.folder());
    open(port);
    port.Output(kPvPollId1);
    const Bytes good = collect_input(port, kPvReplyLength);
    ASSERT_EQ(good.size(), kPvReplyLength);

    struct Case {
        std::string mode;
        std::function<void(const Bytes&)> check;
    };
    const std::vector<Case> cases = {
        {"partial", [&](const Bytes& got) { EXPECT_EQ(got, Bytes(good.begin(), good.begin() + 32)); }},
        {"partial 7", [&](const Bytes& got) { EXPECT_EQ(got, Bytes(good.begin(), good.begin() + 7)); }},
        {"badcrc",
         [&](const Bytes& got) {
             ASSERT_EQ(got.size(), good.size());
             EXPECT_FALSE(has_valid_rtu_crc(got));
             EXPECT_TRUE(std::equal(good.begin(), good.end() - 1, got.begin()));
         }},
        {"exception", [&](const Bytes& got) { EXPECT_EQ(got, with_rtu_crc({0x01, 0x84, 0x02})); }},
        {"exception 4", [&](const Bytes& got) { EXPECT_EQ(got, with_rtu_crc({0x01, 0x84, 0x04})); }},
        {"garbage",
         [&](const Bytes& got) {
             EXPECT_EQ(got.size(), good.size());
             EXPECT_FALSE(has_valid_rtu_crc(got));
         }},
        {"silent", [&](const Bytes& got) { EXPECT_TRUE(got.empty()); }},
        {"normal", [&](const Bytes& got) { EXPECT_EQ(got, good); }},
    };
    for (const auto& [mode, check] : cases) {
        SCOPED_TRACE(mode);
        line.set_mode(mode);
        line.controllers().clear_requests();
        port.Output(kPvPollId1);
        line.controllers().wait_for_requests(1);
        check(input_during(port, 30ms));
    }

    // A late reply is not there when the request has been taken in, but comes.
    line.set_mode("late 250");
    line.controllers().clear_requests();
    port.Output(kPvPollId1);
    line.controllers().wait_for_requests(1);
    EXPECT_TRUE(port.Input().empty());
    EXPECT_EQ(collect_input(port, kPvReplyLength), good);
}

}  // namespace
}  // namespace corvane
