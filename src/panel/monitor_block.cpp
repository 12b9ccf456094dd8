#include "panel/monitor_block.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/record_file_writer.h"
#include "panel/register_display.h"
#include "platform/vb_error.h"

#include <array>
#include <string>
#include <vector>

namespace corvane {
namespace {

enum class Display { DpValue, Tenth, Int, HexWord, LongTime };

struct MonitorValue {
    Register box;  // a 32-bit value shows in the box of its second register
    Display display;
};

constexpr std::array<MonitorValue, 27> kMonitorBlock{{
    {4096, Display::DpValue},  {4097, Display::DpValue},  {4098, Display::Tenth}, {4099, Display::HexWord},
    {4101, Display::LongTime}, {4103, Display::LongTime}, {4105, Display::LongTime},
    {4106, Display::Tenth},    {4107, Display::Tenth},    {4108, Display::Tenth}, {4109, Display::Tenth},
    {4110, Display::Tenth},    {4111, Display::Tenth},    {4112, Display::Tenth}, {4113, Display::Tenth},
    {4114, Display::Int},      {4115, Display::Int},      {4116, Display::Tenth}, {4117, Display::Tenth},
    {4118, Display::Tenth},    {4119, Display::Tenth},    {4120, Display::Tenth}, {4121, Display::Tenth},
    {4122, Display::Tenth},    {4123, Display::HexWord},  {4124, Display::Int},   {4125, Display::Int},
}};

constexpr Position kFirstRegisterByte = 3;

void decode_monitor_block(Program& program) {
    const int dp_code = slot_entry(program.state.Dp_Code, program.state.Poll_Slot);
    Position p = kFirstRegisterByte;
    for (const auto& value : kMonitorBlock) {
        switch (value.display) {
        case Display::DpValue: Show_Dp_Value(program, p, p + 1, value.box, dp_code); break;
        case Display::Tenth: Show_Tenth(program, p, p + 1, value.box); break;
        case Display::Int: Show_Int(program, p, p + 1, value.box); break;
        case Display::HexWord: Show_Hex_Word(program, p, p + 1, value.box); break;
        case Display::LongTime: Show_Long_Time(program, p, p + 1, p + 2, p + 3, value.box); break;
        }
        p += value.display == Display::LongTime ? 4 : 2;
    }
}

std::vector<std::string> monitor_texts(Program& program) {
    std::vector<std::string> texts;
    texts.reserve(kMonitorBlock.size());
    for (const auto& value : kMonitorBlock) texts.push_back(program.brevid().Monitor.Text_Para(value.box).text());
    return texts;
}

void interrupt_recording(Program& program, const std::filesystem::path& path) {
    const int slot = program.state.Poll_Slot;
    slot_entry(program.state.Record_On, slot) = false;
    program.brevid().show_record_icon(slot);
    // Shown without holding the read tick: polling goes on while the box
    // waits for someone to acknowledge it.
    program.dialogs().show_notice({.prompt = "Your record file " + path.string() +
                                             " Suspected of being forced to open other programs\r\n"
                                             "Record has been interrupted",
                                   .title = "Attention! Wrong",
                                   .icon = MessageIcon::Exclamation,
                                   .buttons = MessageButtons::Ok});
}

void record_monitor_line(Program& program) {
    const auto& state = program.state;
    // One reading: a poll just after midnight goes to the new day's file
    // with the new day's time.
    const QDateTime now = program.wall_clock().now();
    const auto path = record_file_path(program.folder(), now.date(), slot_entry(state.Slot_ID, state.Poll_Slot));
    const std::string line = record_line(now.time(), monitor_texts(program));
    try {
        append_record_line(path, line);
    } catch (const VbError& error) {
        if (error.number() != err::PermissionDenied) throw;
        interrupt_recording(program, path);
    }
}

}  // namespace

void Show_Pv_Record(Program& program) {
    // The poll goes on whatever happens here: a bad reply or a record file
    // that cannot be written costs this poll's line and nothing else.
    try {
        decode_monitor_block(program);
        if (!slot_entry(program.state.Record_On, program.state.Poll_Slot)) return;
        record_monitor_line(program);
    } catch (...) {
    }
}

}  // namespace corvane
