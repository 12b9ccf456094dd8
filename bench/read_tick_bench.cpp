// What one good read tick costs on the UI thread, and its two display steps
// on their own. The tick runs on a fake port with a manual timer and no view
// attached, so only the logic is measured: no serial driver, no event loop,
// no widgets. In the program a tile's view draws every picture as the model
// announces it, inside the tick; bench/poll_rate.sh sees that cost.
//
//   corvane_read_tick_bench --benchmark_repetitions=20
//
// prints, beside the usual mean and median over the repetitions, their 95th
// percentile ("_p95").
#include "console/fm_brevid.h"
#include "link/modbus_frame.h"
#include "console/program.h"
#include "link/read_engine.h"
#include "panel/faceplate.h"
#include "panel/monitor_block.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Several readings per slot, so that the digits on the faceplates change from
// one round of the grid to the next as they do on a live line.
constexpr int kReadingsPerSlot = 4;
constexpr std::int32_t kOneDecimal = 49;
constexpr const char* kGoodPvText = "Read Pv ... Check crc ok !";

Bytes with_crc(Bytes bytes) {
    const auto crc = crc16_modbus(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// The 65-byte reply of a controller to the PV poll (30 input registers from
// 4096): PV, SV, output in tenths of a percent, status (run mode 1, alarm 1),
// then the rest of the monitor block.
Bytes pv_reply(std::uint8_t id, int reading) {
    std::array<std::uint16_t, 30> words{};
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::uint16_t>(100 + 7 * k);
    words[0] = static_cast<std::uint16_t>(2000 + 37 * id + 113 * reading);  // PV
    words[1] = 2500;                                                        // SV
    words[2] = static_cast<std::uint16_t>(150 * reading + 10 * id);         // output
    words[3] = 0x0101;                                                      // status
    Bytes bytes{id, 4, 60};
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return with_crc(std::move(bytes));
}

// A program with all sixteen slots bound to IDs 1..16, the line open at 19200
// and the read engine waiting for the reply of slot 0's poll.
class PolledGrid {
public:
    PolledGrid() {
        auto fake = std::make_unique<FakeCommPort>();
        port_ = fake.get();
        program_ = std::make_unique<Program>(folder_.folder(), std::move(fake), TimerClock::Manual);
        auto& state = program_->state;
        state.Comm_Set = {"COM1", "19200", "2", "8", "None"};
        state.Sel_Slot = kNoSlot;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            state.Slot_ID[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(slot + 1);
            state.Dp_Code[static_cast<std::size_t>(slot)] = kOneDecimal;
        }
        program_->set_decimal_separator(".");
        port_->set_PortOpen(true);
        program_->brevid().Timer_Read.set_Enabled(true);
        for (int reading = 0; reading < kReadingsPerSlot; ++reading)
            for (int slot = 0; slot < kSlotCount; ++slot)
                replies_[static_cast<std::size_t>(reading)][static_cast<std::size_t>(slot)] =
                    pv_reply(static_cast<std::uint8_t>(slot + 1), reading);
        run_read_tick(*program_);  // the first poll goes out
    }

    Program& program() { return *program_; }
    Module1& state() { return program_->state; }

    const Bytes& reply(int reading, int slot) const {
        return replies_[static_cast<std::size_t>(reading % kReadingsPerSlot)][static_cast<std::size_t>(slot)];
    }
    // The reply to the poll in flight, as the next tick will find it.
    const Bytes& next_reply() const {
        return reply(static_cast<int>(round_ % kReadingsPerSlot), program_->state.Poll_Slot);
    }

    // One reply tick: the fake port holds the reply, the tick takes it and
    // sends the next poll. The sent frames are dropped so the fake does not
    // grow over millions of ticks.
    void good_tick() {
        port_->pending_input = next_reply();
        if (program_->state.Poll_Slot == kSlotCount - 1) ++round_;
        run_read_tick(*program_);
        port_->sent.clear();
    }

    void good_round() {
        for (int slot = 0; slot < kSlotCount; ++slot) good_tick();
    }

    // How many drawing operations each tile keeps.
    std::vector<std::size_t> paint_list_lengths() {
        std::vector<std::size_t> lengths;
        for (int slot = 0; slot < kSlotCount; ++slot) lengths.push_back(program_->brevid().Pic_Control(slot).ops().size());
        return lengths;
    }

    std::string status_text() { return program_->brevid().StatusBar1.panel(2); }

private:
    TempProgramFolder folder_;
    FakeCommPort* port_ = nullptr;
    std::unique_ptr<Program> program_;
    std::array<std::array<Bytes, kSlotCount>, kReadingsPerSlot> replies_;
    long round_ = 0;
};

using Lengths = std::vector<std::size_t>;

std::size_t longest_of(const Lengths& lengths) { return *std::max_element(lengths.begin(), lengths.end()); }

// Whether some tile keeps more operations than `bound` allows it.
bool any_longer(const Lengths& lengths, const Lengths& bound) {
    for (std::size_t k = 0; k < lengths.size(); ++k)
        if (lengths[k] > bound[k]) return true;
    return false;
}

// Ticks that do not reach the good-reply path, or tiles whose paint lists
// grow with every poll, would make the figures meaningless: say so instead.
// Returns each tile's longest paint list over one round of every reading; a
// faceplate without an output bar keeps one operation less, so the length
// goes up and down with the readings but must never pass that.
std::optional<Lengths> settled_paint_lists(benchmark::State& state, PolledGrid& grid) {
    grid.good_round();
    if (grid.status_text() != kGoodPvText) {
        state.SkipWithError(("a good reply ended as \"" + grid.status_text() + "\"").c_str());
        return std::nullopt;
    }
    for (int round = 1; round < kReadingsPerSlot; ++round) grid.good_round();
    Lengths bound(kSlotCount, 0);
    for (int round = 0; round < kReadingsPerSlot; ++round) {
        grid.good_round();
        const Lengths lengths = grid.paint_list_lengths();
        for (std::size_t k = 0; k < bound.size(); ++k) bound[k] = std::max(bound[k], lengths[k]);
    }
    for (int round = 0; round < 4 * kReadingsPerSlot; ++round) {
        grid.good_round();
        const Lengths lengths = grid.paint_list_lengths();
        if (any_longer(lengths, bound)) {
            state.SkipWithError(("a tile's paint list grows with the polls (longest " +
                                 std::to_string(longest_of(bound)) + " -> " + std::to_string(longest_of(lengths)) +
                                 " operations)")
                                    .c_str());
            return std::nullopt;
        }
    }
    return bound;
}

// The longest list is reported with the figures ("paint_ops").
void report_paint_list(benchmark::State& state, PolledGrid& grid, const Lengths& bound) {
    const Lengths now = grid.paint_list_lengths();
    state.counters["paint_ops"] = static_cast<double>(longest_of(now));
    if (any_longer(now, bound))
        state.SkipWithError(("a tile's paint list grew during the run (longest " + std::to_string(longest_of(bound)) +
                             " -> " + std::to_string(longest_of(now)) + " operations)")
                                .c_str());
}

void BM_GoodReadTick(benchmark::State& state) {
    PolledGrid grid;
    const auto bound = settled_paint_lists(state, grid);
    if (!bound) return;
    for (auto _ : state) grid.good_tick();
    state.SetItemsProcessed(state.iterations());
    report_paint_list(state, grid, *bound);
}

// The two steps of a good tick that show the reply. The slot moves on after
// each call as it does in the engine, and Rx_Data is given that slot's reply;
// copying 65 bytes into it is the only work measured that is not the step's.
template <void (*Step)(Program&)>
void BM_DisplayStep(benchmark::State& state) {
    PolledGrid grid;
    const auto bound = settled_paint_lists(state, grid);
    if (!bound) return;
    auto& shared = grid.state();
    int reading = 0;
    for (auto _ : state) {
        shared.Poll_Slot = static_cast<std::int16_t>(shared.Poll_Slot == kSlotCount - 1 ? 0 : shared.Poll_Slot + 1);
        if (shared.Poll_Slot == 0) reading = (reading + 1) % kReadingsPerSlot;
        shared.Rx_Data = grid.reply(reading, shared.Poll_Slot);
        Step(grid.program());
    }
    state.SetItemsProcessed(state.iterations());
    report_paint_list(state, grid, *bound);
}

double percentile_95(const std::vector<double>& values) {
    if (values.empty()) return 0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

BENCHMARK(BM_GoodReadTick)->ComputeStatistics("p95", percentile_95);
BENCHMARK(BM_DisplayStep<Show_Pv_Record>)->Name("BM_ShowPvRecord")->ComputeStatistics("p95", percentile_95);
BENCHMARK(BM_DisplayStep<Draw_Pic_Control>)->Name("BM_DrawPicControl")->ComputeStatistics("p95", percentile_95);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
