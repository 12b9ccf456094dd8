// A write reaches only the controller and the register it was started for,
// whatever the windows do while it runs, and nothing is ever built for bus
// ID 0, which every controller on the line would take as its own.
#include "link/settings_file.h"
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "settings/fm_table_setting.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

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
        if (find_parameter(reg)->is_list()) {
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

TEST_F(WriteTarget, ARefusedEnterLeavesThePendingWriteAndItsReadBackWhole) {
    struct Refused {
        const char* what;
        int reg;
        const char* text;
    };
    const Refused refusals[] = {
        {"OUTL beyond 32 bits", 14, "1E10"},
        {"RT1 beyond a register", 62, "70000"},
        {"A1FU without an item", 6, nullptr},
    };
    for (const bool replied : {false, true}) {
        for (const auto& refused : refusals) {
            SCOPED_TRACE(std::string(refused.what) + (replied ? ", during the reply wait" : ", before the send"));
            line.window().Unload();
            open_window();

            enter(0, "25.0");
            if (replied) line.tick_write();
            enter(refused.reg, refused.text);
            EXPECT_NE(line.panel2().find("nothing was written"), std::string::npos) << line.panel2();
            if (!replied) line.tick_write();
            line.echo_last_request();
            line.tick_write();
            line.tick_read();  // the read-back
            line.port->pending_input = with_rtu_crc({kId, 3, 2, 0, 251});
            line.tick_read();

            EXPECT_EQ(line.port->sent.at(0), write_frame(kId, 0, 250));
            EXPECT_EQ(line.port->sent.at(1), read_frame(kId, 0, 1));
            EXPECT_EQ(line.window().Text_Para(0).text(), "25.1");
            const std::string field_now =
                refused.text ? line.window().Text_Para(refused.reg).text() : line.window().Combo_Para(refused.reg).text();
            EXPECT_EQ(field_now, refused.text ? refused.text : "") << "the refused field shows no read-back";
        }
    }
}

TEST_F(WriteTarget, AnAcceptedEnterReplacesThePendingWriteWhole) {
    enter(0, "25.0");
    enter(1, "3.5");  // ALM1: its own register and value
    line.tick_write();
    EXPECT_EQ(line.port->sent, std::vector<Bytes>{write_frame(kId, 1, 35)});
    line.echo_last_request();
    line.tick_write();
    line.tick_read();
    EXPECT_EQ(line.port->sent.back(), read_frame(kId, 1, 1));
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

}  // namespace
}  // namespace corvane
