// A write reaches only the controller and the register it was started for,
// whatever the windows do while it runs, and nothing is ever built for bus
// ID 0, which every controller on the line would take as its own.
#include "link/settings_file.h"
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "settings/fm_table_setting.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSlot = 5;  // bound to bus ID 7
constexpr std::uint8_t kId = 7;

Bytes write_frame(std::uint8_t id, int reg, int value) { return rtu_request(id, 6, reg, value); }
Bytes read_frame(std::uint8_t id, int reg, int count) { return rtu_request(id, 3, reg, count); }

// The parameter window open for slot 5 with its block read answered:
// SV shows 20.0 at one decimal.
class WriteTarget : public testing::Test {
protected:
    WriteTarget() {
        save_settings_record(line.temp.folder(), 1, line.state());
        line.state().Slot_ID_Text.fill("---");
        line.state().Slot_ID_Text[0] = "1";
        line.state().Slot_ID_Text[kSlot] = "7";
        open_window();
    }

    void open_window() {
        line.click_menu(kSlot);
        line.tick_read();
        std::vector<std::uint16_t> words(kParameterCount, 0);
        words[0] = 200;
        words[45] = 48;  // DP: one decimal
        line.port->pending_input = FakeLineProgram::block_reply(kId, words);
        line.tick_read();
        line.port->sent.clear();
    }

    void enter(int reg, const char* text) {
        if (const auto* entry = find_parameter(reg); entry && entry->is_list()) {
            line.window().Combo_Para(reg).set_ListIndex(-1);
            line.window().Combo_Para_KeyDown(reg, 13, 0);
        } else {
            line.window().Text_Para(reg).set_text(text);
            line.window().Text_Para_KeyDown(reg, 13, 0);
        }
    }

    // Every list on an item and every text box on a value, saved and
    // opened again: the write-all starts.
    void start_write_all() {
        for (const auto& entry : parameters()) {
            if (entry.is_list()) line.window().Combo_Para(entry.reg).set_ListIndex(1);
            else line.window().Text_Para(entry.reg).set_text("1");
        }
        const std::string file = (line.temp.path() / "set.par").string();
        line.dialogs->save_answers.push_back(file);
        line.window().Command_None_Click(2);
        line.dialogs->open_answers.push_back(file);
        line.window().Command_None_Click(1);
        ASSERT_TRUE(line.brevid().Timer_Write.Enabled());
    }

    // Panel Settings opened, slot `slot`'s ID typed, closed.
    void bind_in_panel_settings(int slot, const std::string& id_text) {
        auto& panel = line.program->table_setting();
        panel.Show();
        panel.Combo_ID(slot).set_text(id_text);
        panel.Unload();
    }

    std::vector<int> ids_sent() const {
        std::vector<int> ids;
        for (const auto& frame : line.port->sent) ids.push_back(frame[0]);
        return ids;
    }

    FakeLineProgram line;
};

// SV 25.0 Enter goes its whole way (write, answer, read-back, its reply)
// whatever Enter comes at any moment of it: that Enter is refused, names the
// write in progress, and changes nothing shared.
TEST_F(WriteTarget, AnEnterWhileAWriteIsInProgressIsRefusedAndTheWriteGoesOnWhole) {
    const std::function<void()> steps_of_sv[] = {
        [&] { line.tick_write(); },  // the write goes out
        [&] {
            line.echo_last_request();
            line.tick_write();  // its answer
        },
        [&] { line.tick_read(); },  // the read-back goes out
        [&] {
            line.port->pending_input = with_rtu_crc({kId, 3, 2, 0, 251});
            line.tick_read();  // its reply
        },
    };
    const char* const moments[] = {"before the write goes out", "awaiting its answer", "with its read-back due",
                                   "awaiting its read-back"};
    struct Second {
        const char* what;
        int reg;
        const char* text;
    };
    const Second seconds[] = {
        {"another field", 1, "3.5"},
        {"the same field", 0, "30.0"},
        {"a value beyond a register", 62, "70000"},
        {"a text that is not a number", 14, "2o.5"},
        {"a list without an item", 6, nullptr},
        {"a monitor box", 4096, "12"},
    };
    for (std::size_t moment = 0; moment < std::size(moments); ++moment) {
        for (const auto& second : seconds) {
            SCOPED_TRACE(std::string(second.what) + ", " + moments[moment]);
            line.window().Unload();
            open_window();

            enter(0, "25.0");
            for (std::size_t step = 0; step < moment; ++step) steps_of_sv[step]();
            const Module1 before = line.state();
            const bool writing = line.brevid().Timer_Write.Enabled();
            const bool reading = line.brevid().Timer_Read.Enabled();
            enter(second.reg, second.text);
            EXPECT_EQ(line.panel2(), "Line busy : SV is still being written , nothing was written");
            EXPECT_EQ(line.state().Para_Index, before.Para_Index);
            EXPECT_EQ(line.state().Para_Value, before.Para_Value);
            EXPECT_EQ(line.state().Write_Request, before.Write_Request);
            EXPECT_EQ(line.state().Write_All, before.Write_All);
            EXPECT_EQ(line.state().Read_Mode, before.Read_Mode);
            EXPECT_EQ(line.state().write_job.index, 0);
            EXPECT_EQ(line.state().write_job.value, 250);
            EXPECT_EQ(line.brevid().Timer_Write.Enabled(), writing);
            EXPECT_EQ(line.brevid().Timer_Read.Enabled(), reading);

            // The refusal keeps its place first while the write goes on: the
            // write's texts and its read-back's outcome follow it, so none of
            // them can read as the refused field's.
            const std::string refusal = line.panel2();
            for (std::size_t step = moment; step < std::size(steps_of_sv); ++step) {
                steps_of_sv[step]();
                EXPECT_TRUE(line.panel2().starts_with(refusal + " ; ")) << line.panel2();
                if (step == 1) {
                    EXPECT_EQ(line.panel2(), refusal + " ; Write SV Parameters ,Please Wait ...  Check crc ok !");
                }
            }
            EXPECT_EQ(line.panel2(), refusal + " ; Read Parameters Please Wait ... Check crc ok !");
            // Then polling: the next request is the poll of the slot.
            ASSERT_EQ(line.port->sent.size(), 3u);
            EXPECT_EQ(line.port->sent[0], write_frame(kId, 0, 250));
            EXPECT_EQ(line.port->sent[1], read_frame(kId, 0, 1));
            EXPECT_EQ(line.port->sent[2][1], 4);
            EXPECT_EQ(line.window().Text_Para(0).text(), "25.1");
            if (second.reg < kParameterCount && second.reg != 0) {
                const std::string field_now = second.text ? line.window().Text_Para(second.reg).text()
                                                          : line.window().Combo_Para(second.reg).text();
                EXPECT_EQ(field_now, second.text ? second.text : "") << "the refused field shows no read-back";
            }
            // Its read-back taken, the next Enter goes.
            enter(1, "3.5");
            EXPECT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
            line.brevid().Timer_Write.set_Enabled(false);
        }
    }
}

// Only a running read engine takes a read-back: a write that ends any other
// way (the port lost, the window closed) leaves the next Enter free.
TEST_F(WriteTarget, NoWriteKeepsEnterRefusedOnceItCannotGoOn) {
    const auto answered = [&] {
        line.tick_write();
        line.echo_last_request();
        line.tick_write();
    };
    struct Ending {
        const char* what;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"port lost before the write went out",
         [&] {
             line.port->set_PortOpen(false);
             line.tick_write();
         }},
        {"port lost with the read-back due",
         [&] {
             answered();
             line.port->set_PortOpen(false);
             line.tick_read();
             line.tick_read();
         }},
        {"port lost awaiting the read-back",
         [&] {
             answered();
             line.tick_read();
             line.port->input_error = VbError(err::CommReadError, "Error reading from device");
             line.tick_read();
         }},
        {"window closed awaiting the answer",
         [&] {
             line.tick_write();
             line.window().Unload();
             open_window();
         }},
        {"window closed with the read-back due",
         [&] {
             answered();
             line.window().Unload();
             open_window();
         }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        line.window().Unload();
        open_window();
        enter(0, "25.0");
        ending.end();
        if (!line.port->PortOpen()) line.port->set_PortOpen(true);
        enter(1, "3.5");
        EXPECT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
        EXPECT_EQ(line.state().write_job.index, 1);
        line.brevid().Timer_Write.set_Enabled(false);
    }
}

TEST_F(WriteTarget, PanelSettingsCannotMoveAWriteToAnotherController) {
    struct Rebinding {
        const char* what;
        const char* id_text;
    };
    for (const auto& rebinding : {Rebinding{"emptied", "---"}, Rebinding{"bound to ID 2", "2"}}) {
        SCOPED_TRACE(rebinding.what);
        line.window().Unload();
        open_window();

        // A download: the window's slot is re-bound after its first write,
        // another slot at the same close.
        start_write_all();
        line.dialogs->requests.clear();
        line.tick_write();
        auto& panel = line.program->table_setting();
        panel.Show();
        panel.Combo_ID(kSlot).set_text(rebinding.id_text);
        panel.Combo_ID(1).set_text("9");
        panel.Unload();
        while (line.brevid().Timer_Write.Enabled()) {
            line.echo_last_request();
            line.tick_write();
        }

        EXPECT_GT(line.port->sent.size(), 100u);
        EXPECT_EQ(ids_sent(), std::vector<int>(line.port->sent.size(), kId));
        EXPECT_EQ(line.state().Slot_ID[kSlot], kId);
        EXPECT_EQ(line.state().Slot_ID[1], 9);
        ASSERT_EQ(line.dialogs->requests.size(), 1u);
        EXPECT_EQ(line.dialogs->requests[0].prompt, "Meter 6: ID " + std::string(rebinding.id_text) +
                                                        " is not taken while parameters are written to ID 7");
        EXPECT_EQ(line.window().StatusBar1.panel(1), "No.6 Slot ; ID = 7");
        line.port->sent.clear();
    }
}

TEST_F(WriteTarget, AWriteKeepsItsControllerWhateverChangesTheBindingUnderIt) {
    // Not through a window at all: the job has its own copy.
    enter(0, "25.0");
    line.state().Slot_ID[kSlot] = 0;
    line.tick_write();
    line.state().Slot_ID[kSlot] = 2;
    line.echo_last_request();
    line.tick_write();
    line.state().Slot_ID[kSlot] = kId;
    line.tick_read();
    EXPECT_EQ(line.port->sent, (std::vector<Bytes>{write_frame(kId, 0, 250), read_frame(kId, 0, 1)}));
}

TEST_F(WriteTarget, TheWindowFollowsItsSlotToAnotherControllerOrToNone) {
    // A read-back still due from ID 7 when the slot is re-bound to ID 9:
    // the window starts again for ID 9 and never shows ID 7's value.
    enter(0, "25.0");
    line.tick_write();
    line.echo_last_request();
    line.tick_write();
    line.tick_read();
    bind_in_panel_settings(kSlot, "9");
    EXPECT_EQ(line.window().StatusBar1.panel(1), "No.6 Slot ; ID = 9");
    EXPECT_EQ(line.window().Text_Para(0).text(), find_parameter(0)->design_text);
    line.port->pending_input = with_rtu_crc({kId, 3, 2, 0, 251});  // ID 7's late answer
    line.tick_read();
    EXPECT_EQ(line.port->sent.back(), read_frame(9, 0, 109));
    EXPECT_EQ(line.window().Text_Para(0).text(), find_parameter(0)->design_text);

    // Emptied: nothing is read, written or sent to ID 0, and the window says so.
    line.port->sent.clear();
    bind_in_panel_settings(kSlot, "---");
    EXPECT_EQ(line.window().StatusBar1.panel(1), "No.6 Slot ; ID = 0");
    line.tick_read();
    line.tick_read();
    EXPECT_EQ(line.panel2(), "No.6 Slot has no controller , nothing was read");
    enter(0, "25.0");
    EXPECT_EQ(line.panel2(), "No.6 Slot has no controller , nothing was written");
    EXPECT_FALSE(line.brevid().Timer_Write.Enabled());
    EXPECT_TRUE(line.brevid().Timer_Read.Enabled());
    line.window().Command_None_Click(1);
    EXPECT_EQ(line.panel2(), "No.6 Slot has no controller , nothing was sent");
    EXPECT_TRUE(line.dialogs->file_requests.empty());
    line.tick_read();
    for (const auto& frame : line.port->sent) EXPECT_NE(frame[0], 0) << "a request for bus ID 0";
}

// A scaled value goes out times the decimal point of the controller it is
// written to. After a rebinding the slot holds the old controller's until a
// block read of the new one is taken; until then a scaled Enter is refused.
TEST_F(WriteTarget, AScaledEnterWaitsForTheDecimalPointOfTheControllerNowBound) {
    const auto refused_for = [](int id) {
        return "SV : the decimal point of ID " + std::to_string(id) +
               " is not read yet , Read All Parameters first , nothing was written";
    };
    const auto read_all = [&](const Bytes& reply) {
        line.window().Command_None_Click(0);
        line.tick_read();
        line.port->pending_input = reply;
        line.tick_read();
    };
    const auto block_at_no_decimals = [](std::uint8_t id) {
        std::vector<std::uint16_t> words(kParameterCount, 0);
        words[45] = 47;
        return FakeLineProgram::block_reply(id, words);
    };

    bind_in_panel_settings(kSlot, "9");
    line.tick_read();
    line.tick_read();  // ID 9's block read unanswered
    line.port->sent.clear();
    enter(0, "25");
    EXPECT_EQ(line.panel2(), refused_for(9));
    EXPECT_FALSE(line.brevid().Timer_Write.Enabled());
    EXPECT_TRUE(line.brevid().Timer_Read.Enabled());
    EXPECT_EQ(line.state().Dp_Code[kSlot], 48) << "ID 7's, as it was";

    // A field that is not scaled goes out as ever.
    enter(2, "1.5");
    ASSERT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
    line.tick_write();
    EXPECT_EQ(line.port->sent.back(), write_frame(9, 2, 15));
    line.echo_last_request();
    line.tick_write();
    line.tick_read();
    line.tick_read();

    // A refusal or another controller's frame tells nothing of ID 9.
    read_all(with_rtu_crc({9, 0x83, 2}));
    read_all(block_at_no_decimals(7));
    enter(0, "25");
    EXPECT_EQ(line.panel2(), refused_for(9));

    read_all(block_at_no_decimals(9));
    line.port->sent.clear();
    enter(0, "25");
    line.tick_write();
    EXPECT_EQ(line.port->sent, std::vector<Bytes>{write_frame(9, 0, 25)});
    line.echo_last_request();
    line.tick_write();
    line.tick_read();
    line.tick_read();

    // Back to ID 7: the slot holds ID 9's decimal point now.
    bind_in_panel_settings(kSlot, "7");
    line.tick_read();
    line.tick_read();
    enter(0, "25");
    EXPECT_EQ(line.panel2(), refused_for(7));
}

// A decimal point written to the controller is its decimal point from then
// on: until a block read shows it, the one held is no longer the
// controller's, whether the write was answered or not.
TEST_F(WriteTarget, AScaledEnterWaitsForTheReadOfADecimalPointWritten) {
    const std::string refused =
        "SV : the decimal point of ID 7 is not read yet , Read All Parameters first , nothing was written";
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "write answered" : "write unanswered");
        line.window().Combo_Para(45).set_ListIndex(2);  // "00.00"
        line.window().Combo_Para_KeyDown(45, 13, 0);
        ASSERT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
        line.tick_write();
        if (answered) line.echo_last_request();
        line.tick_write();
        line.tick_read();
        line.tick_read();  // the block read after it unanswered
        enter(0, "25");
        EXPECT_EQ(line.panel2(), refused);
        EXPECT_FALSE(line.brevid().Timer_Write.Enabled());

        std::vector<std::uint16_t> words(kParameterCount, 0);
        words[45] = 49;
        line.window().Command_None_Click(0);
        line.tick_read();
        line.port->pending_input = FakeLineProgram::block_reply(7, words);
        line.tick_read();
        line.port->sent.clear();
        enter(0, "25");
        line.tick_write();
        EXPECT_EQ(line.port->sent, std::vector<Bytes>{write_frame(7, 0, 2500)});
        line.echo_last_request();
        line.tick_write();
        line.tick_read();
        line.tick_read();
    }
}

}  // namespace
}  // namespace corvane
