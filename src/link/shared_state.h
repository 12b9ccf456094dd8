#pragma once

#include "platform/vb_error.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

inline constexpr int kSlotCount = 16;
inline constexpr int kNoSlot = 16;

// Record 1 of the settings file.
struct Comm_Record {
    std::string Port;
    std::string Baud;
    std::string Stop;
    std::string Data;
    std::string Party;
};

// Records 2 to 7: one text per slot.
using Slot_Record = std::array<std::string, kSlotCount>;

enum Read_Mode_Value : std::uint8_t {
    Mode_Poll = 0,
    Mode_Ask_One = 1,
    Mode_Ask_All = 2,
    Mode_Wait_Pv = 3,
    Mode_Wait_One = 4,
    Mode_Wait_All = 5,
};

// The element of a per-slot table. Slot 16 (no slot) and anything else
// outside 0..15 raise error 9, as an index outside an array does.
template <class Table>
auto& slot_entry(Table& table, int slot) {
    if (slot < 0 || slot >= kSlotCount) throw subscript_error();
    return table[static_cast<std::size_t>(slot)];
}

// The raw value of every parameter register, 0 to 108, by register.
using RegisterValues = std::array<std::uint16_t, 109>;

// A parameter write as it was started. The windows may change Para_Index,
// Para_Value, Sel_Slot, Slot_ID and the fields at any moment; a job goes on
// with the controller, registers and values it started with, up to its
// read-back.
struct WriteJob {
    std::int16_t slot = kNoSlot;  // whose parameter window started it
    std::uint8_t id = 0;          // that slot's bus ID when it started
    std::int16_t index = 0;       // the register being written
    std::int32_t value = 0;       // its raw 16-bit value
    RegisterValues values{};      // a write-all's values, all checked before its first request
    int sent = 0;                 // requests that went out (a write-all counts them)
    // A write-all's writes that were not taken, each as its caption and
    // outcome ("SV Data error").
    std::vector<std::string> not_taken{};
};

// What a download that did not land whole says once its closing block read
// of that controller has been taken.
struct DownloadReport {
    std::int16_t slot = kNoSlot;
    std::uint8_t id = 0;
    std::string text;
};

// A parameter read as it went out: its reply belongs to that controller and,
// for a one-parameter read, to that register's field. A block read that
// closes a download carries the download's report.
struct ParameterRead {
    std::int16_t slot = kNoSlot;
    std::uint8_t id = 0;
    std::int16_t index = 0;
    std::optional<std::string> download_report{};
};

// The program-wide variables every window and engine shares; exactly one
// instance lives from start to end (held by Program). Settings texts are raw
// bytes as they stand in the settings file.
struct Module1 {
    Comm_Record Comm_Set;
    Slot_Record Slot_ID_Text;
    Slot_Record Slot_Name_Text;
    Slot_Record Slot_Text4;
    Slot_Record Slot_Text5;
    Slot_Record Slot_Text6;
    Slot_Record Dp_Code_Text;

    std::string Para_Path;
    std::int16_t Para_Index = 0;
    std::int32_t Para_Value = 0;
    std::vector<std::uint8_t> Tx_Data;
    std::vector<std::uint8_t> Rx_Data;
    bool Write_Request = false;
    std::uint8_t Read_Mode = Mode_Poll;
    std::uint8_t Write_All = 0;
    std::int16_t Sel_Slot = 0;
    WriteJob write_job;
    // The last parameter read sent: its reply is shown only while the window
    // is still on that slot and that controller.
    ParameterRead parameter_read;
    // Waits for the next block read, which shows it if it is of that
    // controller; any block read takes it.
    std::optional<DownloadReport> download_report;
    // When the request last sent on the line has had its full reply wait,
    // whichever engine sent it; a job that takes the line over waits for it.
    std::chrono::steady_clock::time_point line_quiet_at{};
    std::int16_t Poll_Slot = 0;
    std::array<std::uint8_t, kSlotCount> Slot_ID{};
    std::array<bool, kSlotCount> Slot_Brush_On{};
    std::array<bool, kSlotCount> Record_On{};
    std::array<std::int32_t, kSlotCount> Dp_Code{};
    // The bus ID whose decimal point each Dp_Code holds (0: nobody's): the
    // IDs the codes were saved with, then the controller of each block read
    // taken. While it is not the slot's ID, a value scaled by it would be
    // scaled by another controller's decimal point.
    std::array<std::uint8_t, kSlotCount> dp_code_read_from{};
    // Polls of each slot in a row that brought no reply to take, counted up
    // to the number that turns the slot's tile to its idle face.
    std::array<std::uint8_t, kSlotCount> polls_unanswered{};
};

}  // namespace corvane
