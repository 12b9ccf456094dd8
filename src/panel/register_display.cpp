/*
 * Turns bytes of the last reply Rx_Data into display texts and routes them to boxes. Each Show_
 * procedure reads its bytes through byte_at, formats them with a register_text function and hands
 * the text to put_text. Registers below 4096 go to the parameter window only. Monitor registers go
 * to the main window's hidden Monitor box, and also to the parameter window when the polled slot
 * Poll_Slot equals the selected slot Sel_Slot.
 */
#include "panel/register_display.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/register_text.h"
#include "parameters/fm_parameter.h"
#include "platform/step_trap.h"
#include "platform/vb_error.h"

#include <optional>

namespace corvane {
namespace {

// Registers from 4096 up are monitor registers; put_text and Show_List_Item both split on this
// bound.
constexpr Register kFirstMonitorRegister = 4096;

std::uint8_t byte_at(const Program& program, Position at) {
    const auto& reply = program.state.Rx_Data;
    // A negative position or one at or past the reply's end throws before any box is touched.
    if (at < 0 || static_cast<std::size_t>(at) >= reply.size()) throw subscript_error();
    return reply[static_cast<std::size_t>(at)];
}

std::uint16_t word_at(const Program& program, Position hi, Position lo) {
    // Big-endian: hi byte 0x12 and lo byte 0x34 give 0x1234, that is 4660.
    return static_cast<std::uint16_t>(byte_at(program, hi) * 256 + byte_at(program, lo));
}

struct PairBytes {
    // Fields follow the argument order B1, B0, B3, B2, so the first register is the low word.
    // Bytes 01 02 03 04 read at B1, B0, B3, B2 give 0x03040102.
    std::uint8_t b1, b0, b3, b2;
    std::uint32_t value() const {
        return std::uint32_t{b3} << 24 | std::uint32_t{b2} << 16 | std::uint32_t{b1} << 8 | b0;
    }
};

PairBytes pair_at(const Program& program, Position b1, Position b0, Position b3, Position b2) {
    return {byte_at(program, b1), byte_at(program, b0), byte_at(program, b3), byte_at(program, b2)};
}

bool polled_slot_is_selected(const Program& program) { return program.state.Poll_Slot == program.state.Sel_Slot; }

// The parameter window's box is written as a model even while the window is
// closed: showing a value must not load the window, which would start a
// parameter read for a slot nobody selected.
void put_parameter_text(Program& program, Register reg, const std::string& text) {
    program.parameter().show_read_text(reg, text);
}

void put_monitor_copy(Program& program, Register reg, const std::string& text) {
    program.brevid().Monitor.Text_Para(reg).set_text(text);
}

void put_text(Program& program, Register reg, const std::string& text) {
    if (reg < kFirstMonitorRegister) {
        put_parameter_text(program, reg, text);
        return;
    }
    // The monitor copy is written first, so if the parameter window's write throws, the hidden
    // copy the record line reads already holds the new text.
    put_monitor_copy(program, reg, text);
    if (polled_slot_is_selected(program)) put_parameter_text(program, reg, text);
}

const std::string& separator(const Program& program) { return program.decimal_separator(); }

}  // namespace

void Show_Word(Program& program, Position Hi, Position Lo, Register Reg) {
    put_text(program, Reg, whole_text(word_at(program, Hi, Lo)));
}

void Show_Int(Program& program, Position Hi, Position Lo, Register Reg) {
    put_text(program, Reg, whole_text(signed_word(word_at(program, Hi, Lo))));
}

void Show_Tenth(Program& program, Position Hi, Position Lo, Register Reg) {
    put_text(program, Reg, tenth_text(signed_word(word_at(program, Hi, Lo)), separator(program)));
}

void Show_Dp_Value(Program& program, Position Hi, Position Lo, Register Reg, int Dp) {
    // Dp is a decimal-point code: with Dp 49 and word 0xFFF6, signed -10, the text is -0.10.
    put_text(program, Reg, dp_value_text(signed_word(word_at(program, Hi, Lo)), Dp, separator(program)));
}

void Show_List_Item(Program& program, Position Hi, Position Lo, std::int16_t Max, std::int16_t Min, Register Reg) {
    // The code is decoded before the monitor check, so a bad byte position raises even when
    // nothing would be shown.
    const int position = list_position(word_at(program, Hi, Lo), Max, Min);
    // A monitor register has no list on the main window.
    if (Reg >= kFirstMonitorRegister && !polled_slot_is_selected(program)) return;
    program.parameter().show_read_item(Reg, position);
}

void Show_Hex_Word(Program& program, Position Hi, Position Lo, Register Reg) {
    put_text(program, Reg, hex_word_text(byte_at(program, Hi), byte_at(program, Lo)));
}

void Show_Long_Time(Program& program, Position B1, Position B0, Position B3, Position B2, Register Reg) {
    // long_time_text throws overflow for a pair of 2147483648 or more, before put_text runs, so no
    // box changes.
    put_text(program, Reg, long_time_text(pair_at(program, B1, B0, B3, B2).value()));
}

void Show_Min_Sec(Program& program, Position Hi, Position Lo, Register Reg) {
    put_text(program, Reg, min_sec_text(word_at(program, Hi, Lo)));
}

void Show_Hex_Long(Program& program, Position B1, Position B0, Position B3, Position B2, Register Reg) {
    const PairBytes bytes = pair_at(program, B1, B0, B3, B2);
    // hex_long_text takes the high byte first, so the pair from bytes 01 02 03 04 shows as
    // 03040102.
    put_text(program, Reg, hex_long_text(bytes.b3, bytes.b2, bytes.b1, bytes.b0));
}

void ShowNunbar(Program& program, Position B1, Position B0, Position B3, Position B2, Register Reg) {
    // The handler writes the failure's text, prefixed with "At ShowNunbar()", to panel 2 of
    // StatusBar1.
    const StepTrap trap([&program](const VbError& error) {
        program.brevid().StatusBar1.set_panel(2, error_text("At ShowNunbar()", error));
    });

    // Without readable bytes there is no number: the steps that need it have
    // nothing to show, rather than showing a made-up serial number.
    std::optional<PairBytes> bytes;
    trap([&] { bytes = pair_at(program, B1, B0, B3, B2); });
    // A failed read leaves bytes empty, and the procedure ends here with no box written.
    if (!bytes) return;

    // A pair with every bit set is not shown as a number. It gets a notice instead, and no box
    // changes.
    if (bytes->value() == 0xFFFFFFFFu) {
        // Raised inside the read tick: a notice, so that the tick goes on.
        program.dialogs().show_notice({.prompt = "這是尚未寫入序號的模組式PID控制器",
                                       .title = "注意",
                                       .icon = MessageIcon::Exclamation,
                                       .buttons = MessageButtons::Ok});
        return;
    }

    // The value is zero-padded to ten digits and grouped: 2101151234 gives 21/01/15 1234.
    const std::string text = serial_number_text(bytes->value());
    if (Reg < kFirstMonitorRegister) {
        trap([&] { put_parameter_text(program, Reg, text); });
        return;
    }
    // The two writes sit in separate traps. If the hidden copy fails, the failure is reported and
    // the parameter window is still tried.
    trap([&] { put_monitor_copy(program, Reg, text); });
    trap([&] {
        if (polled_slot_is_selected(program)) put_parameter_text(program, Reg, text);
    });
}

}  // namespace corvane
