/*
 * Tests the Panel Settings window, which edits the sixteen slots' ID and name texts. The fixture
 * writes a settings file with known texts, builds a Program on a fake comm port and a dialog
 * recorder, shows and lays out the main window, snapshots the file and then opens the form. Edits
 * reach the program state and the file only when the form unloads. At that point each ID text
 * becomes a number, refused entries keep their old values, tiles are repainted when the main
 * window is loaded, and records 2 and 3 of the file are rewritten while the other records stay as
 * they were.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "panel/tile_layout.h"
#include "platform/record_file.h"
#include "settings/about.h"
#include "settings/fm_table_setting.h"
#include "support/blocked_file.h"
#include "support/fake_comm_port.h"
#include "support/idle_face.h"
#include "support/recording_dialogs.h"
#include "support/settings_file_setup.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A window on a 768-pixel screen; the tiles' text comes out at 16 pt.
constexpr WindowMetrics kWindow{8400, 7300, 6900, 11520};
// The text size the layout picks for kWindow; tile faces after a close are compared at this size.
constexpr double kLaidOutSize = 16;

// A main window started on a settings file of known texts, laid out once,
// and the Panel Settings window open on it.
class PanelSettings : public testing::Test {
protected:
    void SetUp() override {
        Module1 stored;
        stored.Slot_ID_Text[6] = "009";
        stored.Slot_Name_Text[6] = "Oven";
        stored.Slot_ID_Text[7] = "010";
        write_settings_file(temp.folder(), stored);

        auto fake = std::make_unique<FakeCommPort>();
        port = fake.get();
        program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        program->set_dialogs(std::move(recording));
        program->brevid().Show();
        program->brevid().Form_Resize(kWindow);
        // Taken after the layout and before the form opens, so tests compare the file against what
        // existed before any close.
        before_close = file_bytes();
        form().Show();
    }

    FM_TableSetting& form() { return program->table_setting(); }
    Module1& state() { return program->state; }

    // Sets a slot's ID combo and name box as a user would; nothing reaches the state until Unload.
    void type(int slot, const std::string& id, const std::string& name) {
        form().Combo_ID(slot).set_text(id);
        form().Text_Name(slot).set_text(name);
    }

    Bytes file_bytes() const {
        std::ifstream in(settings_path(temp.folder()), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Records are 128 bytes and numbered from 1, so record 2 is bytes 128 to 255. A file too short
    // for record n gives an empty vector, which then differs from any encoded record.
    static Bytes record_in(const Bytes& file, int n) {
        const auto from = static_cast<std::ptrdiff_t>(n - 1) * 128;
        if (file.size() < static_cast<std::size_t>(from + 128)) return {};
        return {file.begin() + from, file.begin() + from + 128};
    }
    // Records 2 and 3 on disk hold exactly the stored texts; the others are
    // as they were before the close.
    void expect_file_holds_the_binding() const {
        const Bytes now = file_bytes();
        // Checked first so that rewriting records 2 and 3 must neither grow nor shrink the file.
        ASSERT_EQ(now.size(), before_close.size());
        EXPECT_EQ(record_in(now, 2), encode_record(RecordTexts(state_of().Slot_ID_Text.begin(), state_of().Slot_ID_Text.end())));
        EXPECT_EQ(record_in(now, 3),
                  encode_record(RecordTexts(state_of().Slot_Name_Text.begin(), state_of().Slot_Name_Text.end())));
        // Records 1, 4, 5, 6 and 7 must come through byte for byte.
        for (int n : {1, 4, 5, 6, 7}) EXPECT_EQ(record_in(now, n), record_in(before_close, n)) << "record " << n;
    }
    const Module1& state_of() const { return program->state; }

    TempProgramFolder temp;
    FakeCommPort* port = nullptr;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<Program> program;
    Bytes before_close;
};

TEST_F(PanelSettings, LoadShowsTheStoredTextsAndEditsWaitForTheClose) {
    for (int k = 0; k < kSlotCount; ++k) {
        EXPECT_EQ(form().Combo_ID(k).text(), state().Slot_ID_Text[static_cast<std::size_t>(k)]);
        EXPECT_EQ(form().Text_Name(k).text(), state().Slot_Name_Text[static_cast<std::size_t>(k)]);
    }
    const auto& items = form().Combo_ID(0).items();
    // The items are "---" for no ID followed by the 255 three-digit texts "001" to "255".
    ASSERT_EQ(items.size(), 256u);
    EXPECT_EQ(items.front(), "---");
    EXPECT_EQ(items[1], "001");
    EXPECT_EQ(items.back(), "255");
    // Captions number meters from 1, so slot 0 is Meter 1 and slot 15 is Meter 16; the refusal
    // messages use the same numbering.
    EXPECT_EQ(FM_TableSetting::Frame1_caption(0), "Meter 1");
    EXPECT_EQ(FM_TableSetting::Frame1_caption(15), "Meter 16");

    type(3, "7", "Dryer");
    // Typing alone changes neither the state nor the file.
    EXPECT_EQ(state().Slot_ID_Text[3], "---");
    EXPECT_EQ(state().Slot_ID[3], 0);
    EXPECT_EQ(file_bytes(), before_close);

    form().Unload();
    // Opened again, it shows what was stored: a text that is not one of the items as typed.
    form().Show();
    // "7" is kept as typed rather than replaced by the item "007".
    EXPECT_EQ(form().Combo_ID(3).text(), "7");
    EXPECT_EQ(form().Text_Name(3).text(), "Dryer");
}

TEST_F(PanelSettings, CloseStoresTheTextsAsTypedAndDerivesEachIdByTheRule) {
    struct Case {
        const char* typed;
        int id;
    };
    // One case per slot.
    const Case cases[kSlotCount] = {
        {"7", 7},       {"007", 7},   {"12abc", 12}, {"2.5", 2}, {"3.5", 4}, {"255", 255},
        {"---", 0},     {"  ---  ", 0}, {"abc", 0},  {"", 0},    {"0", 0},   {"&H1F", 31},
        {" 4 2 ", 42},  {"1E2", 100}, {"-0.4", 0},   {"7", 7},  // two slots may share an ID
    };
    for (int k = 0; k < kSlotCount; ++k) form().Combo_ID(k).set_text(cases[k].typed);

    form().Unload();

    for (int k = 0; k < kSlotCount; ++k) {
        SCOPED_TRACE(testing::Message() << "slot " << k << " \"" << cases[k].typed << "\"");
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(state().Slot_ID[i], cases[k].id);
        // The text is stored exactly as typed, padding included; only Slot_ID is reduced to a
        // number.
        EXPECT_EQ(state().Slot_ID_Text[i], cases[k].typed);
        // A nonzero ID counts as configured. In idle_face the third and fourth arguments are 7 and
        // 15 for a configured slot and 6 and 1 for an empty one; the first two follow the
        // switches, which are off here.
        const bool configured = cases[k].id != 0;
        EXPECT_EQ(program->brevid().Pic_Control(k).ops(),
                  idle_face(2, 4, configured ? 7 : 6, configured ? 15 : 1, state().Slot_Name_Text[i], kLaidOutSize));
    }
    expect_file_holds_the_binding();
    // Every typed value is in range, so no dialog is raised.
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_FALSE(form().loaded());
}

TEST_F(PanelSettings, CloseWithoutChangesStillWritesBothRecordsAndKeepsTheSwitches) {
    // Someone else's write spoiled records 2 and 3 since the start.
    {
        // Overwrites records 2 and 3 outside the form, then re-snapshots so the other records are
        // compared against this state.
        RecordFile file(settings_path(temp.folder()));
        file.write(2, {"x"});
        file.write(3, {"y"});
    }
    before_close = file_bytes();
    state().Record_On[6] = true;
    state().Slot_Brush_On[6] = true;
    state().Poll_Slot = 5;
    state().Sel_Slot = 6;
    // "---" clears the slot's ID while its record and brush switches and the poll and selection
    // slots are set.
    type(6, "---", "Oven");

    form().Unload();

    // The slot is no longer configured; its switches stay on and show so.
    EXPECT_EQ(state().Slot_ID[6], 0);
    EXPECT_TRUE(state().Record_On[6]);
    EXPECT_TRUE(state().Slot_Brush_On[6]);
    EXPECT_EQ(state().Poll_Slot, 5);
    EXPECT_EQ(state().Sel_Slot, 6);
    // Switches still on show as 3 and 5 in the face; the now empty slot shows 6 and 1.
    EXPECT_EQ(program->brevid().Pic_Control(6).ops(), idle_face(3, 5, 6, 1, "Oven", kLaidOutSize));
    // The repaint leaves the tiles where the layout put them.
    EXPECT_EQ(program->brevid().Pic_Control(6).Left(), tile_edge(2));
    EXPECT_EQ(program->brevid().Pic_Control(6).Top(), tile_edge(1));
    // Records 2 and 3 are rewritten from the state even though no text changed, replacing the "x"
    // and "y".
    expect_file_holds_the_binding();
}

TEST_F(PanelSettings, AnIdWithoutAByteValueIsRefusedAndTheRestApplied) {
    type(0, "5", "Kiln");
    type(6, "300", "Oven 2");  // the name still goes in
    type(7, "-1", "---");
    type(8, "255.5", "---");   // rounds to 256

    form().Unload();

    // All refused IDs come in one dialog, one line per meter in slot order, each showing the ID as
    // typed.
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].title, "Panel Settings");
    EXPECT_EQ(dialogs->requests[0].prompt,
              "Meter 7: ID 300 is not 0 to 255\nMeter 8: ID -1 is not 0 to 255\nMeter 9: ID 255.5 is not 0 to 255");
    const struct {
        int slot;
        const char* id_text;
        int id;
        const char* name;
    } expected[] = {{0, "5", 5, "Kiln"}, {6, "009", 9, "Oven 2"}, {7, "010", 10, "---"}, {8, "---", 0, "---"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.slot);
        EXPECT_EQ(state().Slot_ID_Text[static_cast<std::size_t>(e.slot)], e.id_text);
        EXPECT_EQ(state().Slot_ID[static_cast<std::size_t>(e.slot)], e.id);
        EXPECT_EQ(state().Slot_Name_Text[static_cast<std::size_t>(e.slot)], e.name);
    }
    expect_file_holds_the_binding();
}

// The slot whose controller parameters are being written to keeps that
// controller until the write is done, a single write as much as a download.
struct UnderWriteCase {
    const char* name;
    // Whether the write timer is running, that is, whether a write is still in progress.
    bool writing;
    // Value put in Write_All; while the timer runs both values hold slot 6 the same way.
    std::uint8_t write_all;
    // The ID slot 6 should hold after the close: the written controller's 9, or the typed 2 once
    // the write is done.
    int id_after;
    // Lets gtest print the case by its name.
    friend void PrintTo(const UnderWriteCase& c, std::ostream* out) { *out << c.name; }
};

class PanelSettingsUnderAWrite : public PanelSettings, public testing::WithParamInterface<UnderWriteCase> {};

TEST_P(PanelSettingsUnderAWrite, TheWrittenSlotKeepsItsControllerAndTheRestIsApplied) {
    const UnderWriteCase& c = GetParam();
    // The write job targets slot 6 at ID 9, matching the stored "009".
    state().write_job.slot = 6;
    state().write_job.id = 9;
    state().Write_All = c.write_all;
    program->brevid().Timer_Write.set_Enabled(c.writing);
    type(6, "2", "Oven");
    // Slot 1 is edited too, so the test shows other slots are applied while slot 6 is held.
    type(1, "4", "Press");

    form().Unload();

    EXPECT_EQ(state().Slot_ID[6], c.id_after);
    // When held, the text stays at the stored "009" rather than the typed "2".
    EXPECT_EQ(state().Slot_ID_Text[6], c.id_after == 9 ? "009" : "2");
    EXPECT_EQ(state().Slot_ID[1], 4);
    if (c.id_after == 9) {
        ASSERT_EQ(dialogs->requests.size(), 1u);
        EXPECT_EQ(dialogs->requests[0].prompt, "Meter 7: ID 2 is not taken while parameters are written to ID 9");
    } else {
        EXPECT_TRUE(dialogs->requests.empty());
    }
    expect_file_holds_the_binding();
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelSettingsUnderAWrite,
                         testing::Values(UnderWriteCase{"SingleWrite", true, 0, 9},
                                         UnderWriteCase{"WriteAll", true, 1, 9},
                                         UnderWriteCase{"WriteDone", false, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelSettings, TextsThatWouldOverflowTheirRecordAreRefusedBeforeAnythingIsWritten) {
    // IDs: a 90-byte text cannot join fifteen others; a shorter one always can.
    type(0, std::string(89, '0') + "1", "---");
    // Slot 6's one-byte ID is accepted even though slot 0's 90-byte one is refused.
    type(6, "9", "---");
    // Names, 96 bytes for the sixteen, counted in bytes, weighed against the
    // record as it will be saved: the earlier slots win.
    const std::string kiln = "\xE7\x88\x90\xE7\x88\x90\xE7\x88\x90\xE7\x88\x90";  // 12 bytes, 4 characters
    form().Text_Name(2).set_text(std::string(60, 'x'));              // 49 - 3 + 60 - 4 = 102 even with Oven gone
    form().Text_Name(3).set_text(kiln + kiln + kiln);                // 36 bytes
    form().Text_Name(4).set_text(std::string(16, 'y'));
    form().Text_Name(5).set_text("abcdef");                          // fits once Oven goes: 94
    form().Text_Name(6).set_text("");

    form().Unload();

    // One dialog lists both refusals, IDs first. Each line quotes the text and states the 96-byte
    // cap.
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].prompt,
              "Meter 1: ID \"" + std::string(89, '0') + "1\" does not fit, the 16 ID texts take at most 96 bytes\n"
              "Meter 3: name \"" + std::string(60, 'x') + "\" does not fit, the 16 names take at most 96 bytes");
    // The long ID leaves slot 0 at its old "---" and 0.
    EXPECT_EQ(state().Slot_ID_Text[0], "---");
    EXPECT_EQ(state().Slot_ID[0], 0);
    EXPECT_EQ(state().Slot_ID_Text[6], "9");
    EXPECT_EQ(state().Slot_ID[6], 9);
    // Slot 2's name stays "---". Slots 3 to 6 take their new names, and the 36-byte name is
    // weighed by its bytes, not its characters.
    const std::vector<std::string> names(state().Slot_Name_Text.begin(), state().Slot_Name_Text.begin() + 7);
    EXPECT_EQ(names,
              (std::vector<std::string>{"---", "---", "---", kiln + kiln + kiln, std::string(16, 'y'), "abcdef", ""}));
    // The refusals happen before the records are encoded, so nothing over the cap reaches the
    // file.
    expect_file_holds_the_binding();
}

TEST_F(PanelSettings, ASaveThatFailsIsToldAndLeavesTheFileAsItWas) {
    // UnwritableFile blocks writes to the settings file where the platform allows it; otherwise
    // the test is skipped with the reason.
    const UnwritableFile blocked(settings_path(temp.folder()));
    if (!blocked.active()) GTEST_SKIP() << blocked.why_not();
    type(2, "3", "Mixer");

    form().Unload();

    // Applied for this session, and the user knows it is not kept.
    EXPECT_EQ(state().Slot_ID[2], 3);
    EXPECT_EQ(file_bytes(), before_close);
    // The failure is shown as "Not saved:" followed by error_text for code 75 at
    // FM_TableSetting_Unload.
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].prompt,
              "Not saved: At FM_TableSetting_Unload ;Wrong code:75 ;Wrong reasons:Path/File access error");
}

TEST_F(PanelSettings, ClosingTheMainWindowClosesItFirstAndKeepsWhatItShows) {
    program->about().Show();
    type(1, "4", "Press");
    // Counted beforehand, so only Close calls made by this unload are measured.
    const auto closes_before = std::count(port->calls.begin(), port->calls.end(), "Close");
    // The Panel Settings save must find the main window still there.
    bool main_window_loaded_during_save = false;
    // Records whether the main window is still loaded when the Panel Settings form finishes
    // unloading.
    QObject::connect(&form(), &Form::unloaded, [&] { main_window_loaded_during_save = program->brevid().loaded(); });

    // Unloading the main window unloads the open child forms, with Panel Settings saving before
    // the main window goes, and closes the port exactly once.
    program->brevid().Unload();

    EXPECT_FALSE(form().loaded());
    EXPECT_FALSE(program->about().loaded());
    EXPECT_TRUE(main_window_loaded_during_save);
    EXPECT_EQ(state().Slot_ID[1], 4);
    EXPECT_EQ(record_in(file_bytes(), 2),
              encode_record(RecordTexts(state().Slot_ID_Text.begin(), state().Slot_ID_Text.end())));
    EXPECT_EQ(record_in(file_bytes(), 3),
              encode_record(RecordTexts(state().Slot_Name_Text.begin(), state().Slot_Name_Text.end())));
    EXPECT_EQ(state().Slot_Name_Text[1], "Press");
    EXPECT_EQ(std::count(port->calls.begin(), port->calls.end(), "Close") - closes_before, 1);
    EXPECT_FALSE(port->PortOpen());
}

// The program's end (a session manager's signal, too) waits for nobody: a
// refused entry keeps its old text and ID without a box, the rest is kept.
TEST_F(PanelSettings, ClosingTheMainWindowAsksNobodyAndKeepsWhatFits) {
    // "256" is out of range, and on this close it is refused without a dialog.
    type(0, "256", "Kiln");
    type(1, "4", "Press");
    // A value outside the two Panel Settings records, checked later in record 7.
    state().Dp_Code[3] = 50;

    program->brevid().Unload();

    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_FALSE(form().loaded());
    EXPECT_EQ(state().Slot_ID[0], 0);
    RecordFile file(settings_path(temp.folder()));
    // Reads record 2 back as sixteen texts.
    const RecordTexts ids = file.read(2, 16);
    EXPECT_EQ(ids[0], "---");
    EXPECT_EQ(ids[1], "4");
    // The name of the refused slot still goes in.
    EXPECT_EQ(file.read(3, 16)[0], "Kiln");
    // Record 7 is also written on this close, carrying Dp_Code.
    EXPECT_EQ(file.read(7, 16)[3], "50");
}

// The form saves on its own when the main window was never shown.
TEST(PanelSettingsWithoutMainWindow, SavesAndLeavesTheTilesAlone) {
    TempProgramFolder temp;
    Program program(temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual);
    program.table_setting().Show();
    program.table_setting().Combo_ID(0).set_text("1");

    program.table_setting().Unload();

    EXPECT_FALSE(program.brevid().loaded());
    // The tiles have drawn nothing, since no layout or repaint has happened.
    EXPECT_TRUE(program.brevid().Pic_Control(0).ops().empty());
    EXPECT_EQ(program.state.Slot_ID[0], 1);
    RecordFile file(settings_path(temp.folder()));
    EXPECT_EQ(file.read(2, 16).front(), "1");
}

}  // namespace
}  // namespace corvane
