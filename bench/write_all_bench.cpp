// How long a write-all takes on a line, and how soon the read engine has the
// line again after it: the console's logic on real timers and a real pty,
// the controller simulator at 19200 baud (reply wait 100 ms).
//
//   corvane_write_all_bench            (CORVANE_WRITE_ALL_RUNS, default 3)
//
// Each run opens a parameter file in the parameter window of slot 1 (bus
// ID 1) and waits for the end of the write-all and the first PV poll after
// it. Every request is timed as it is handed to the port. Printed per run
// and as the median, beside the targets:
//   - the 106 writes: from the first write request to the end of the
//     write-all (its last reply judged), at most 106 reply waits + 5 %;
//   - the read engine back on the line: from that end to its first request,
//     at most 2 reply waits; its first PV poll follows the block read
//     that request asks for (one poll wait + one block wait at most).
// These are measurements: the program fails only when it cannot measure.
#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "parameters/fm_parameter.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "support/recording_dialogs.h"
#include "support/run_event_loop.h"
#include "support/simulated_line.h"
#include "support/timed_comm_port.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kReplyWaitMs = 100;    // a poll or a write at 19200
constexpr double kBlockWaitMs = 400;    // a block read at 19200
constexpr int kWrites = 106;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Run {
    int writes;
    double writes_ms;   // first write request to the end of the write-all
    double back_ms;     // end to the read engine's first request
    double poll_ms;     // end to the first PV poll
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run_bench() {
    const char* runs_text = std::getenv("CORVANE_WRITE_ALL_RUNS");
    const int runs = runs_text ? std::max(1, std::atoi(runs_text)) : 3;

    SimulatedLine line({1});
    {
        RecordFile settings(settings_path(line.folder()));
        settings.write(1, {"COM1", "19200", "2", "8", "None"});
        RecordTexts ids{"1"};  // slot 1: bus ID 1, the others empty
        ids.resize(16, "---");
        settings.write(2, ids);
    }
    auto timed = std::make_unique<TimedCommPort>(std::make_unique<SerialCommPort>(line.folder()));
    TimedCommPort& port = *timed;
    Program program(line.folder(), std::move(timed), TimerClock::Real);
    auto recording = std::make_unique<RecordingDialogs>();
    RecordingDialogs& dialogs = *recording;
    program.set_dialogs(std::move(recording));
    auto& window = program.parameter();
    auto& brevid = program.brevid();

    brevid.Show();
    if (!program.MSComm().PortOpen()) throw std::runtime_error("the simulated line did not open");
    brevid.Pic_Control_MouseDown(0, 1, 0, 50.0f, 5.0f);
    if (!run_until([&] { return window.StatusBar1.panel(2).ends_with("Check crc ok !"); }, std::chrono::seconds(5)))
        throw std::runtime_error("the parameter block was not read: " + window.StatusBar1.panel(2));
    const std::string file = (line.program_folder().path() / "bench.par").string();
    dialogs.save_answers.push_back(file);
    window.Command_None_Click(2);

    std::optional<Clock::time_point> ended;
    QObject::connect(&window, &FM_Parameter::height_changed, [&] {
        if (window.Height() == FM_Parameter::kNormalHeightTwips) ended = Clock::now();
    });

    std::vector<Run> results;
    for (int n = 0; n < runs; ++n) {
        // Start on a polling line, as a user would.
        run_until([] { return false; }, std::chrono::milliseconds(300));
        ended.reset();
        const std::size_t mark = port.sent.size();
        dialogs.open_answers.push_back(file);
        window.Command_None_Click(1);
        if (!brevid.Timer_Write.Enabled()) throw std::runtime_error("no write-all started: " + window.StatusBar1.panel(2));

        const auto polled_after_end = [&] {
            if (!ended) return false;
            for (std::size_t i = mark; i < port.sent.size(); ++i)
                if (port.sent[i].at >= *ended && port.sent[i].frame[1] == 4) return true;
            return false;
        };
        if (!run_until(polled_after_end, std::chrono::seconds(30)))
            throw std::runtime_error("the write-all or the polling after it did not come");

        Run run{0, 0, 0, 0};
        std::optional<Clock::time_point> first_write, first_read, first_poll;
        for (std::size_t i = mark; i < port.sent.size(); ++i) {
            const auto& sent = port.sent[i];
            if (sent.frame[1] == 6) {
                ++run.writes;
                if (!first_write) first_write = sent.at;
            } else if (sent.at >= *ended) {
                if (!first_read) first_read = sent.at;
                if (!first_poll && sent.frame[1] == 4) first_poll = sent.at;
            }
        }
        run.writes_ms = ms_between(*first_write, *ended);
        run.back_ms = ms_between(*ended, *first_read);
        run.poll_ms = ms_between(*ended, *first_poll);
        results.push_back(run);
        std::printf("run %d: %d writes in %.1f ms; read engine back after %.1f ms, polling after %.1f ms\n", n + 1,
                    run.writes, run.writes_ms, run.back_ms, run.poll_ms);
    }

    std::vector<double> writes_ms, back_ms, poll_ms;
    bool all_writes = true;
    for (const auto& run : results) {
        writes_ms.push_back(run.writes_ms);
        back_ms.push_back(run.back_ms);
        poll_ms.push_back(run.poll_ms);
        all_writes = all_writes && run.writes == kWrites;
    }
    const double writes_target = kWrites * kReplyWaitMs * 1.05;
    const double back_target = 2 * kReplyWaitMs;
    const double poll_bound = kReplyWaitMs + kBlockWaitMs;
    const auto row = [](const char* name, double value, const char* unit, const char* target, bool met) {
        std::printf("  %-40s %10.1f %-3s  target %-22s %s\n", name, value, unit, target, met ? "met" : "MISSED");
    };
    std::printf("\nwrite-all at 19200 baud (reply wait %.0f ms), median of %d run(s):\n", kReplyWaitMs, runs);
    std::printf("  %-40s %10d      target %-22s %s\n", "writes sent per run", results.front().writes, "106",
                all_writes ? "met" : "MISSED");
    char text[64];
    std::snprintf(text, sizeof text, "<= %.0f ms (106 waits + 5 %%)", writes_target);
    row("106 writes, first request to end", median(writes_ms), "ms", text, median(writes_ms) <= writes_target);
    std::snprintf(text, sizeof text, "<= %.0f ms (2 waits)", back_target);
    row("end to the read engine's first request", median(back_ms), "ms", text, median(back_ms) <= back_target);
    std::snprintf(text, sizeof text, "<= %.0f ms (+ block wait + 5 %%)", poll_bound * 1.05);
    row("end to the first PV poll", median(poll_ms), "ms", text, median(poll_ms) <= poll_bound * 1.05);
    return 0;
}

}  // namespace
}  // namespace corvane

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        return corvane::run_bench();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_all_bench: %s\n", error.what());
        return 1;
    }
}
