/*
 * Turns a parameter reply held in Rx_Data into texts in the parameter window's fields. A single
 * read takes its value from bytes 3 and 4. A block read takes register k from bytes 3 + 2k and 4 +
 * 2k, after it stores the reply's decimal-point code for the selected slot so the scaled registers
 * can use it. Every register goes through show_register, which picks the Show_* routine by the
 * entry's display kind for that kind of read.
 */
#include "parameters/parameter_display.h"

#include "console/program.h"
#include "panel/register_display.h"
#include "parameters/catalogue.h"
#include "platform/vb_error.h"

namespace corvane {
namespace {

// A single-register reply carries its one word at these two bytes, high byte first.
constexpr Position kSingleHigh = 3;
constexpr Position kSingleLow = 4;
// Register k of a block reply: high byte at 3 + 2k, low byte after it.
constexpr Position kBlockFirstHigh = 3;
// DP's register: in a block reply its word is the decimal-point code, accepted from kNoDecimals to
// kThreeDecimals.
constexpr int kDpRegister = 45;
constexpr std::int32_t kNoDecimals = 47;
constexpr std::int32_t kThreeDecimals = 50;

// A list register passes its list's last and first codes, narrowed to 16 bits, so Show_List_Item
// can place the register word within the list.
void show_register(Program& program, const ParameterEntry& entry, DisplayKind display, Position high, Position low) {
    const auto reg = static_cast<Register>(entry.reg);
    switch (display) {
    case DisplayKind::Scaled:
        Show_Dp_Value(program, high, low, reg, slot_entry(program.state.Dp_Code, program.state.Sel_Slot));
        break;
    case DisplayKind::Tenths: Show_Tenth(program, high, low, reg); break;
    case DisplayKind::Unsigned: Show_Word(program, high, low, reg); break;
    case DisplayKind::Signed: Show_Int(program, high, low, reg); break;
    case DisplayKind::List:
        Show_List_Item(program, high, low, static_cast<std::int16_t>(entry.list->last_code),
                       static_cast<std::int16_t>(entry.list->first_code), reg);
        break;
    }
}

std::uint8_t reply_byte(const Program& program, std::size_t at) {
    const auto& reply = program.state.Rx_Data;
    // A reply shorter than the wanted byte throws subscript_error, so the display stops at that
    // register instead of reading past the end.
    if (at >= reply.size()) throw subscript_error();
    return reply[at];
}

// For example, register 45 gives 3 + 90 = 93, so DP's high byte is reply byte 93 and its low byte
// is 94.
Position high_byte_of(int reg) { return static_cast<Position>(kBlockFirstHigh + 2 * reg); }

}  // namespace

void Show_One_Para(Program& program, int reg) {
    const ParameterEntry* entry = find_parameter(reg);
    if (!entry) return;
    show_register(program, *entry, entry->single_display, kSingleHigh, kSingleLow);
}

void Show_All_Para(Program& program) {
    const auto dp_at = static_cast<std::size_t>(high_byte_of(kDpRegister));
    // The word is read high byte first: the high byte times 256, plus the low byte.
    const int code = reply_byte(program, dp_at) * 256 + reply_byte(program, dp_at + 1);
    auto& slot_code = slot_entry(program.state.Dp_Code, program.state.Sel_Slot);
    // Any code outside the accepted range is stored as kNoDecimals, so the scaled fields never
    // scale by an unknown code. A reply word of 0, for example, stores kNoDecimals.
    slot_code = code >= kNoDecimals && code <= kThreeDecimals ? code : kNoDecimals;
    // Records which controller the stored code belongs to by copying the selected slot's ID beside
    // it.
    slot_entry(program.state.dp_code_read_from, program.state.Sel_Slot) =
        slot_entry(program.state.Slot_ID, program.state.Sel_Slot);

    // Each entry is shown at its own byte pair. If one register throws, the registers shown before
    // it keep their new texts.
    for (const auto& entry : parameters()) {
        const Position high = high_byte_of(entry.reg);
        show_register(program, entry, entry.block_display, high, static_cast<Position>(high + 1));
    }
}

}  // namespace corvane
