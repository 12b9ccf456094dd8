/*
 * Checks how Show_All_Para and Show_One_Para turn a received reply in Rx_Data into the text boxes
 * and lists of the parameter window for the selected slot. The fixture selects slot 5, zeroes one
 * word per register and sets the decimal point register (45) to code 49. Each test edits words,
 * builds a reply into Rx_Data and then calls a show function, so the reply must be in place before
 * the call. Codes 47 to 50 show 0 to 3 decimals in these tests, and only the selected slot's
 * Dp_Code is expected to change.
 */
#include "parameters/parameter_display.h"

#include "parameters/catalogue.h"
#include "platform/vb_error.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// Slot 5 differs from slot 0, so the last check of the first test can tell that only the selected
// slot's Dp_Code is written.
constexpr int kSlot = 5;

class ParameterDisplay : public testing::Test {
protected:
    ParameterDisplay() {
        line.state().Sel_Slot = kSlot;
        words.assign(kParameterCount, 0);
        words[45] = 49;  // two decimals
    }

    // A block reply from address 7 carries every word, and Show_All_Para parses it. Going by the
    // byte positions in the tests' comments, register r starts at byte 3 + 2r.
    void block_reply_arrives() { line.state().Rx_Data = FakeLineProgram::block_reply(7, words); }
    std::string text(int reg) { return line.window().Text_Para(reg).text(); }
    // A ListIndex of -1 means the list has no item chosen, as a field a failed display never
    // reached still shows.
    int position(int reg) { return line.window().Combo_Para(reg).ListIndex(); }
    std::string item(int reg) { return line.window().Combo_Para(reg).text(); }

    FakeLineProgram line;
    std::vector<std::uint16_t> words;
};

TEST_F(ParameterDisplay, ABlockReplyShowsEveryKindWithItsOwnDecimalPoint) {
    // Code 47 shows no decimals, so reading 49 afterwards proves the point came from register 45
    // of this reply.
    line.state().Dp_Code[kSlot] = 47;
    words[0] = 2550;     // SV, scaled
    // 0xFFF6 read as signed 16 bits is -10, which shows as -1.0 in tenths whatever the decimal
    // point code.
    words[2] = 0xFFF6;   // SOFT, tenths
    words[8] = 0x8000;   // A1DT, unsigned
    words[15] = 20;      // RUN
    words[55] = 0xFFFE;  // CT, signed
    words[63] = 1234;    // SP1, scaled
    words[65] = 79;      // SF1
    words[66] = 0xFFFF;  // JP1, signed in a block
    words[100] = 80;     // SF8
    words[12] = 15;      // A2MD
    words[16] = 30;      // ACT, outside its range
    // 0x0102 is 258, which shows with the reply's two decimals as 2.58.
    words[108] = 0x0102; // the last register, at bytes 219 and 220
    block_reply_arrives();

    Show_All_Para(*line.program);

    EXPECT_EQ(line.state().Dp_Code[kSlot], 49);
    EXPECT_EQ(item(45), "00.00");
    EXPECT_EQ(text(0), "25.50");
    EXPECT_EQ(text(63), "12.34");
    EXPECT_EQ(text(108), "2.58");
    EXPECT_EQ(text(2), "-1.0");
    EXPECT_EQ(text(8), "32768");
    EXPECT_EQ(text(55), "-2");
    EXPECT_EQ(text(66), "-1");
    EXPECT_EQ(item(15), "HAND");
    EXPECT_EQ(item(65), "To RT1");
    EXPECT_EQ(item(100), "End");
    EXPECT_EQ(item(12), "LATH");
    EXPECT_EQ(item(16), "REV");  // a code outside the range shows the first item
    EXPECT_EQ(text(54), "0");
    EXPECT_EQ(line.state().Dp_Code[0], 47) << "only the selected slot learns the decimal point";
}

TEST_F(ParameterDisplay, ADpRegisterWithoutADecimalPointCodeMeansNone) {
    // None of 46, 51 or 304 is a known code, so each falls back to 47: no decimals, and 255 shows
    // unscaled.
    for (const std::uint16_t code : {46, 51, 304}) {
        line.state().Dp_Code[kSlot] = 50;
        words[45] = code;
        words[0] = 255;
        block_reply_arrives();
        Show_All_Para(*line.program);
        EXPECT_EQ(line.state().Dp_Code[kSlot], 47) << code;
        EXPECT_EQ(item(45), "0000.") << code;
        EXPECT_EQ(text(0), "255") << code;
    }
}

TEST_F(ParameterDisplay, AlarmFunctionCodesWithoutAnItemShowNone) {
    // Codes 7 and 12 lie inside 0..12 but have no item, so both lists show blank. Code 13 lies
    // beyond the range and shows the first item.
    for (const std::uint16_t code : {7, 12}) {
        words[6] = code;
        words[11] = code;
        block_reply_arrives();
        Show_All_Para(*line.program);
        EXPECT_EQ(item(6), "") << code;
        EXPECT_EQ(item(11), "") << code;
    }
    words[6] = 13;  // beyond 0..12: the first item
    block_reply_arrives();
    Show_All_Para(*line.program);
    EXPECT_EQ(item(6), "A_OFF");
}

TEST_F(ParameterDisplay, ASingleReadShowsOneFieldJpUnsigned) {
    line.window().Text_Para(62).set_text("kept");
    // Code 48 gives one decimal, so 0x00FA (250) shows as 25.0. JP1's 0xFFFF shows as 65535 here,
    // where a block reply shows -1.
    line.state().Dp_Code[kSlot] = 48;
    const struct {
        int reg;
        std::uint16_t word;
        const char* shown;
    } cases[] = {{63, 0x00FA, "25.0"}, {66, 0xFFFF, "65535"}, {2, 0xFFFF, "-0.1"}, {54, 0xFFFF, "-1"}};
    for (const auto& c : cases) {
        // Address 7, function 3 and a byte count of 2 come first, then the word with its high byte
        // first, then the CRC that with_rtu_crc appends.
        line.state().Rx_Data = with_rtu_crc({7, 3, 2, static_cast<std::uint8_t>(c.word >> 8),
                                             static_cast<std::uint8_t>(c.word & 0xFF)});
        Show_One_Para(*line.program, c.reg);
        EXPECT_EQ(text(c.reg), c.shown) << c.reg;
    }
    line.state().Rx_Data = with_rtu_crc({7, 3, 2, 0, 50});
    Show_One_Para(*line.program, 45);
    EXPECT_EQ(item(45), "0.000");
    EXPECT_EQ(line.state().Dp_Code[kSlot], 48) << "a single read never changes the decimal point";
    EXPECT_EQ(text(62), "kept");
}

TEST_F(ParameterDisplay, AShortBlockReplyStopsAtTheFirstRegisterBeyondIt) {
    // Each word equals its register number, so with one decimal register 46 shows 4.6, which shows
    // which registers were reached.
    for (int reg = 0; reg < kParameterCount; ++reg) words[static_cast<std::size_t>(reg)] = static_cast<std::uint16_t>(reg);
    words[45] = 48;
    line.window().Text_Para(46).set_text("old");
    line.window().Text_Para(50).set_text("old");
    line.state().Rx_Data = FakeLineProgram::block_reply(7, words);
    // 100 bytes hold the 3-byte header and registers 0..47 (3 + 2*48 = 99), plus one byte of
    // register 48.
    line.state().Rx_Data.resize(100);  // positions 0..99: registers 0..47 and the first byte of 48

    try {
        Show_All_Para(*line.program);
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), err::SubscriptOutOfRange);
    }
    // The decimal point is stored and registers up to 47 are shown before the throw. Register 48
    // keeps no item and register 50 keeps its old text.
    EXPECT_EQ(line.state().Dp_Code[kSlot], 48);
    EXPECT_EQ(text(46), "4.6");
    EXPECT_EQ(text(47), "4.7");
    EXPECT_EQ(position(48), -1);
    EXPECT_EQ(text(50), "old");

    // Fewer than 95 bytes: nothing is shown or stored.
    line.state().Dp_Code[kSlot] = 50;
    // Register 45 occupies bytes 93 and 94, so 94 bytes lack its low byte. The call throws before
    // Dp_Code changes.
    line.state().Rx_Data.resize(94);
    EXPECT_THROW(Show_All_Para(*line.program), VbError);
    EXPECT_EQ(line.state().Dp_Code[kSlot], 50);
}

}  // namespace
}  // namespace corvane
