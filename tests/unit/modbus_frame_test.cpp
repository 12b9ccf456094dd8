/*
 * Tests the Modbus RTU helpers. read_request and write_request build request frames, compared byte
 * for byte with worked frames, and crc16_modbus is checked against a known value. judge_reply
 * looks only at a reply's CRC. judge_answer also sets a reply against the request it answers and
 * sorts it into no reply, CRC error, taken, stray or exception. with_crc and read_reply build
 * well-formed replies, so each answer case differs from a good reply in one respect.
 */
#include "link/modbus_frame.h"
#include "platform/vb_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

struct FrameCase {
    const char* name;
    // The builder under test. read_request and write_request both fit this signature of bus ID,
    // register number and operand.
    RequestFrame (*build)(std::uint8_t, std::int32_t, std::int32_t);
    std::uint8_t id;
    std::int32_t address;
    std::int32_t operand;
    RequestFrame expected;
};

class RequestFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(RequestFrames, AreExactOnTheWire) {
    const auto& c = GetParam();
    // Compares the whole frame, CRC included, so any change in byte order or in the choice of
    // function shows here.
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
    // Register 4095 is the last one that reads with function 3, and from 4096 on a read uses
    // function 4. A write keeps function 6 whatever the register.
    EXPECT_EQ(read_request(1, 4095, 1)[1], 3);
    EXPECT_EQ(read_request(1, 4096, 1)[1], 4);
    EXPECT_EQ(write_request(1, 4096, 1)[1], 6);
}

TEST(RequestFrames, ValueBytesAreHighThenLow) {
    // Register 0x0102 has different high and low bytes, so a swap would show. 65535 is the largest
    // operand that still fits two bytes.
    const auto frame = write_request(7, 0x0102, 65535);
    EXPECT_EQ(frame[2], 0x01);
    EXPECT_EQ(frame[3], 0x02);
    EXPECT_EQ(frame[4], 0xFF);
    EXPECT_EQ(frame[5], 0xFF);
}

TEST(RequestFrames, OperandsThatDoNotFitTwoBytesOverflow) {
    // Each operand lies outside 0..65535, above or below. The builder must throw VbError carrying
    // the overflow number rather than frame it.
    for (std::int32_t operand : {65536, -1, -256, 1000000}) {
        try {
            write_request(1, 15, operand);
            ADD_FAILURE() << operand << " was framed";
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), err::Overflow) << operand;
        }
    }
    // A negative register number also throws, but only the error type is checked here.
    EXPECT_THROW(read_request(1, -1, 1), VbError);
}

struct ReplyCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ReplyOutcome expected;
};

class ReplyAcceptance : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyAcceptance, LooksAtTheCrcOnly) {
    // With fewer than two bytes there is no room for a CRC, so such a reply counts as no reply.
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

// A frame with its CRC appended, low byte first.
std::vector<std::uint8_t> with_crc(std::vector<std::uint8_t> bytes) {
    // The CRC is appended low byte first, the order the judges read. The frame is taken by value,
    // so the caller's vector is left unchanged.
    const std::uint16_t crc = crc16_modbus(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

std::vector<std::uint8_t> read_reply(std::uint8_t id, std::uint8_t function, int words, int byte_count) {
    std::vector<std::uint8_t> bytes{id, function, static_cast<std::uint8_t>(byte_count)};
    // Every register word is filled with 0x11 bytes. The byte count is set apart from the word
    // count so a case can make them disagree, as PollCountDisagreesWithLength does with 30 words
    // and a count of 58.
    bytes.resize(bytes.size() + 2 * static_cast<std::size_t>(words), 0x11);
    return with_crc(bytes);
}

struct AnswerCase {
    const char* name;
    RequestFrame request;
    std::vector<std::uint8_t> reply;
    Answer expected;
    // Only an Exception answer carries a code; for every other outcome it must stay 0.
    std::uint8_t exception_code = 0;
};

class ReplyAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(ReplyAnswers, OnlyWhenTheyAnswerTheirRequest) {
    const auto& c = GetParam();
    const ReplyVerdict verdict = judge_answer(c.request, c.reply);
    EXPECT_EQ(verdict.answer, c.expected);
    EXPECT_EQ(verdict.exception_code, c.exception_code);
}

// These requests are built once and shared by several cases. kOne reads a single register below
// 4096, so it uses function 3.
const RequestFrame kPoll = read_request(1, 4096, 30);
const RequestFrame kBlock = read_request(1, 0, 109);
const RequestFrame kOne = read_request(1, 0, 1);
const RequestFrame kWrite = write_request(1, 15, 17);

// Stray covers replies whose CRC is good but whose ID, function, byte count, length, or echoed
// register and value do not match the request. An exception reply is taken only from the same ID,
// with the request's function plus the high bit, and exactly three bytes before the CRC. A bare
// good CRC answers nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyAnswers,
    testing::Values(
        AnswerCase{"Silence", kPoll, {}, Answer::NoReply},
        AnswerCase{"Damaged", kPoll, {0x01, 0x04, 0x02, 0x00, 0x2A, 0x00, 0x00}, Answer::CrcError},
        AnswerCase{"PollAnswered", kPoll, read_reply(1, 4, 30, 60), Answer::Taken},
        AnswerCase{"BlockAnswered", kBlock, read_reply(1, 3, 109, 218), Answer::Taken},
        AnswerCase{"OneRegisterAnswered", kOne, read_reply(1, 3, 1, 2), Answer::Taken},
        AnswerCase{"WriteEchoed", kWrite, {0x01, 0x06, 0x00, 0x0F, 0x00, 0x11, 0x79, 0xC5}, Answer::Taken},
        AnswerCase{"PollFromAnotherId", kPoll, read_reply(2, 4, 30, 60), Answer::Stray},
        AnswerCase{"PollWithAnotherFunction", kPoll, read_reply(1, 3, 30, 60), Answer::Stray},
        AnswerCase{"PollTooShort", kPoll, read_reply(1, 4, 29, 58), Answer::Stray},
        AnswerCase{"PollCountDisagreesWithLength", kPoll, read_reply(1, 4, 30, 58), Answer::Stray},
        AnswerCase{"OneRegisterGivenTwo", kOne, read_reply(1, 3, 2, 4), Answer::Stray},
        AnswerCase{"WriteEchoOfAnotherValue", kWrite, with_crc({0x01, 0x06, 0x00, 0x0F, 0x00, 0x12}), Answer::Stray},
        AnswerCase{"WriteEchoOfAnotherRegister", kWrite, with_crc({0x01, 0x06, 0x00, 0x10, 0x00, 0x11}), Answer::Stray},
        AnswerCase{"WriteEchoFromAnotherId", kWrite, with_crc({0x02, 0x06, 0x00, 0x0F, 0x00, 0x11}), Answer::Stray},
        AnswerCase{"ReadReplyToAWrite", kWrite, read_reply(1, 3, 1, 2), Answer::Stray},
        AnswerCase{"BlockRefused", kBlock, with_crc({0x01, 0x83, 0x02}), Answer::Exception, 2},
        AnswerCase{"ReadBackBusy", kOne, {0x01, 0x83, 0x06, 0xC1, 0x32}, Answer::Exception, 6},
        AnswerCase{"WriteRefused", kWrite, with_crc({0x01, 0x86, 0x03}), Answer::Exception, 3},
        AnswerCase{"ExceptionFromAnotherId", kWrite, with_crc({0x02, 0x86, 0x03}), Answer::Stray},
        AnswerCase{"ExceptionOfAnotherFunction", kPoll, with_crc({0x01, 0x83, 0x02}), Answer::Stray},
        AnswerCase{"ExceptionTooLong", kPoll, with_crc({0x01, 0x84, 0x02, 0x00}), Answer::Stray},
        AnswerCase{"CrcOfNothing", kPoll, {0xFF, 0xFF}, Answer::Stray}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Crc16Modbus, MatchesTheStandardCheckValue) {
    // The nine ASCII digits are the conventional check input for this CRC.
    const std::vector<std::uint8_t> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc16_modbus(digits), 0x4B37);
}

}  // namespace
}  // namespace corvane
