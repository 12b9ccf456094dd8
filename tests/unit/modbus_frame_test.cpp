#include "link/modbus_frame.h"
#include "platform/vb_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

struct FrameCase {
    const char* name;
    RequestFrame (*build)(std::uint8_t, std::int32_t, std::int32_t);
    std::uint8_t id;
    std::int32_t address;
    std::int32_t operand;
    RequestFrame expected;
};

class RequestFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(RequestFrames, AreExactOnTheWire) {
    const auto& c = GetParam();
    EXPECT_EQ(c.build(c.id, c.address, c.operand), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RequestFrames,
    testing::Values(
        FrameCase{"PvPollOfId1", read_request, 1, 4096, 30, {0x01, 0x04, 0x10, 0x00, 0x00, 0x1E, 0x74, 0xC2}},
        FrameCase{"ParameterBlockOfId1", read_request, 1, 0, 109, {0x01, 0x03, 0x00, 0x00, 0x00, 0x6D, 0x84, 0x27}},
        FrameCase{"Write17ToRegister15", write_request, 1, 15, 17, {0x01, 0x06, 0x00, 0x0F, 0x00, 0x11, 0x79, 0xC5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestFrames, FunctionFollowsTheRegisterNumber) {
    EXPECT_EQ(read_request(1, 4095, 1)[1], 3);
    EXPECT_EQ(read_request(1, 4096, 1)[1], 4);
    EXPECT_EQ(write_request(1, 4096, 1)[1], 6);
}

TEST(RequestFrames, ValueBytesAreHighThenLow) {
    const auto frame = write_request(7, 0x0102, 65535);
    EXPECT_EQ(frame[2], 0x01);
    EXPECT_EQ(frame[3], 0x02);
    EXPECT_EQ(frame[4], 0xFF);
    EXPECT_EQ(frame[5], 0xFF);
}

TEST(RequestFrames, OperandsThatDoNotFitTwoBytesOverflow) {
    for (std::int32_t operand : {65536, -1, -256, 1000000}) {
        try {
            write_request(1, 15, operand);
            ADD_FAILURE() << operand << " was framed";
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), err::Overflow) << operand;
        }
    }
    EXPECT_THROW(read_request(1, -1, 1), VbError);
}

struct ReplyCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ReplyOutcome expected;
};

class ReplyAcceptance : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyAcceptance, LooksAtTheCrcOnly) {
    EXPECT_EQ(judge_reply(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyAcceptance,
    testing::Values(ReplyCase{"Empty", {}, ReplyOutcome::NoReply},
                    ReplyCase{"OneByte", {0x01}, ReplyOutcome::NoReply},
                    // The CRC of no bytes is the start value.
                    ReplyCase{"CrcOfNothing", {0xFF, 0xFF}, ReplyOutcome::Good},
                    ReplyCase{"TwoOtherBytes", {0x00, 0x00}, ReplyOutcome::CrcError},
                    ReplyCase{"WriteEcho", {0x01, 0x06, 0x00, 0x0F, 0x00, 0x11, 0x79, 0xC5}, ReplyOutcome::Good},
                    ReplyCase{"WriteEchoDamaged", {0x01, 0x06, 0x00, 0x0F, 0x00, 0x12, 0x79, 0xC5},
                              ReplyOutcome::CrcError},
                    // An exception reply with a good CRC passes: nothing but the CRC is checked.
                    ReplyCase{"ExceptionReply", {0x01, 0x84, 0x02, 0xC2, 0xC1}, ReplyOutcome::Good},
                    // A reply from another ID or of another length passes all the same.
                    ReplyCase{"OtherIdShortRead", {0x05, 0x03, 0x02, 0x00, 0x2A, 0xC8, 0x5B}, ReplyOutcome::Good}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Crc16Modbus, MatchesTheStandardCheckValue) {
    const std::vector<std::uint8_t> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc16_modbus(digits), 0x4B37);
}

}  // namespace
}  // namespace corvane
