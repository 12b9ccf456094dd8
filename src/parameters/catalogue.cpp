/*
 * Holds the fixed catalogue of registers and how they are laid out in groups on the tabs, all as
 * constexpr tables. kParameters has one entry per parameter register, in register order, so
 * find_parameter can index it directly. kMonitor lists the monitor registers from 4096 up, and
 * find_monitor searches it. Entries of List kind point at one of the ParameterList tables, each
 * wrapping an item array. kGroups places each group's frame on a tab and points at a GroupRow
 * array, which gives a register and two rectangles per row. The functions only hand out spans or
 * pointers into these static tables, so what they return lasts for the whole program.
 */
#include "parameters/catalogue.h"

#include <algorithm>

namespace corvane {
namespace {

using enum DisplayKind;

// Items are kept in the order listed. An initializer longer than the std::array count fails to
// compile, while a shorter one leaves empty string_views at the end, so the count and the items
// must change together.
constexpr std::array<std::string_view, 7> kAlarmFunctionItems{"A_OFF", "A_HI", "A_LO", "A_DIFH", "A_DIFL", "A_BDHI", "A_BDLO"};
constexpr std::array<std::string_view, 4> kAlarmModeItems{"NONE", "STDY", "LATH", "STLA"};
constexpr std::array<std::string_view, 7> kRunItems{"OFF", "AT1", "AT2", "HAND", "ON", "PROG", "HOLD"};
constexpr std::array<std::string_view, 2> kActionItems{"REV", "DIR"};
// Fourteen items, the same number as kInputType's span from 26 to 39.
constexpr std::array<std::string_view, 14> kInputTypeItems{"TC_J", "TC_K", "TC_T", "TC_E", "TC_B", "TC_R", "TC_S", "TC_N", "TC_C", "PT_DPT", "PT_JPT", "LINEAR_mA", "LINEAR_mV", "LINEAR_V"};
constexpr std::array<std::string_view, 4> kCutItems{"None", "Lo", "Hi", "HiLo"};
constexpr std::array<std::string_view, 3> kUnitItems{"oC", "oF", "Eng"};
constexpr std::array<std::string_view, 4> kDecimalPointItems{"0000.", "000.0", "00.00", "0.000"};
constexpr std::array<std::string_view, 2> kTimeUnitItems{"MM:SS", "HH:MM"};
// Eight items that count up as four binary digits, from 0000 to 0111.
constexpr std::array<std::string_view, 8> kErrorOutputItems{"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111"};
constexpr std::array<std::string_view, 4> kBaudItems{"2400", "4800", "9600", "19200"};
constexpr std::array<std::string_view, 3> kOutputFunctionItems{"PV", "SV", "Out1"};
constexpr std::array<std::string_view, 2> kMemoryBackupItems{"OFF", "ON"};
constexpr std::array<std::string_view, 2> kStartAtItems{"Zero", "PV"};
// Eleven items, shared by all eight segment flag registers SF1 to SF8.
constexpr std::array<std::string_view, 11> kSegmentFlagItems{"To RT8", "To RT7", "To RT6", "To RT5", "To RT4", "To RT3", "To RT2", "To RT1", "End", "Hold", "Next"};

// Each list pairs two numbers with its items. The numbers run on without gaps: each list's first
// number is one more than the previous list's second, from 0 up to 82. From kAlarmMode on, every
// span holds one number per item; for example, kAlarmMode runs from 13 to 16 for its four items.
constexpr ParameterList kAlarmFunction{0, 12, kAlarmFunctionItems};
constexpr ParameterList kAlarmMode{13, 16, kAlarmModeItems};
constexpr ParameterList kRun{17, 23, kRunItems};
constexpr ParameterList kAction{24, 25, kActionItems};
constexpr ParameterList kInputType{26, 39, kInputTypeItems};
constexpr ParameterList kCut{40, 43, kCutItems};
constexpr ParameterList kUnit{44, 46, kUnitItems};
constexpr ParameterList kDecimalPoint{47, 50, kDecimalPointItems};
constexpr ParameterList kTimeUnit{51, 52, kTimeUnitItems};
constexpr ParameterList kErrorOutput{53, 60, kErrorOutputItems};
constexpr ParameterList kBaud{61, 64, kBaudItems};
constexpr ParameterList kOutputFunction{65, 67, kOutputFunctionItems};
constexpr ParameterList kMemoryBackup{68, 69, kMemoryBackupItems};
constexpr ParameterList kStartAt{70, 71, kStartAtItems};
// The last list; its second number, 82, is the highest of all.
constexpr ParameterList kSegmentFlag{72, 82, kSegmentFlagItems};

// One entry per parameter register, in register order. Each entry's first field equals its
// position, 0 to 108, which find_parameter relies on when it indexes the array. After it come the
// name, two DisplayKinds, the list (nullptr for every entry that is not of List kind) and a text.
// The text is empty for every List entry and otherwise something like "0.0" or "00:00". The two
// kinds match in every entry except JP1 to JP8, which have Signed then Unsigned. A1FU and A2FU
// share one list.
constexpr std::array<ParameterEntry, kParameterCount> kParameters{{
    {0, "SV", Scaled, Scaled, nullptr, "0.0"},
    {1, "RAMP", Scaled, Scaled, nullptr, "0.0"},
    {2, "SOFT", Tenths, Tenths, nullptr, "0.0"},
    {3, "SSV", Scaled, Scaled, nullptr, "0.00"},
    {4, "A1SP", Scaled, Scaled, nullptr, "0"},
    {5, "A1HY", Scaled, Scaled, nullptr, "0.00"},
    {6, "A1FU", List, List, &kAlarmFunction, ""},
    {7, "A1MD", List, List, &kAlarmMode, ""},
    {8, "A1DT", Unsigned, Unsigned, nullptr, "00:00"},
    {9, "A2SP", Scaled, Scaled, nullptr, "0.00"},
    {10, "A2HY", Scaled, Scaled, nullptr, "0.00"},
    {11, "A2FU", List, List, &kAlarmFunction, ""},
    {12, "A2MD", List, List, &kAlarmMode, ""},
    {13, "A2DT", Unsigned, Unsigned, nullptr, "00:00"},
    {14, "OUTL", Tenths, Tenths, nullptr, "0"},
    {15, "RUN", List, List, &kRun, ""},
    {16, "ACT", List, List, &kAction, ""},
    {17, "PB1", Tenths, Tenths, nullptr, "0.0"},
    {18, "TI1", Tenths, Tenths, nullptr, "0.0"},
    {19, "TD1", Tenths, Tenths, nullptr, "0.0"},
    {20, "MR1", Tenths, Tenths, nullptr, "0.0"},
    {21, "AR1", Tenths, Tenths, nullptr, "0.0"},
    {22, "ASP1", Scaled, Scaled, nullptr, "0.0"},
    {23, "PB2", Tenths, Tenths, nullptr, "0.0"},
    {24, "TI2", Tenths, Tenths, nullptr, "0.0"},
    {25, "TD2", Tenths, Tenths, nullptr, "0.0"},
    {26, "MR2", Tenths, Tenths, nullptr, "0.0"},
    {27, "AR2", Tenths, Tenths, nullptr, "0.0"},
    {28, "ASP2", Scaled, Scaled, nullptr, "0.0"},
    {29, "PB3", Tenths, Tenths, nullptr, "0.0"},
    {30, "TI3", Tenths, Tenths, nullptr, "0.0"},
    {31, "TD3", Tenths, Tenths, nullptr, "0.0"},
    {32, "MR3", Tenths, Tenths, nullptr, "0.0"},
    {33, "AR3", Tenths, Tenths, nullptr, "0.0"},
    {34, "ASP3", Scaled, Scaled, nullptr, "0.0"},
    {35, "PB4", Tenths, Tenths, nullptr, "0.0"},
    {36, "TI4", Tenths, Tenths, nullptr, "0.0"},
    {37, "TD4", Tenths, Tenths, nullptr, "0.0"},
    {38, "MR4", Tenths, Tenths, nullptr, "0.0"},
    {39, "AR4", Tenths, Tenths, nullptr, "0.0"},
    {40, "TYPE", List, List, &kInputType, ""},
    {41, "SCAL", Scaled, Scaled, nullptr, "0"},
    {42, "SCAH", Scaled, Scaled, nullptr, "0"},
    {43, "CUT", List, List, &kCut, ""},
    {44, "UNIT", List, List, &kUnit, ""},
    {45, "DP", List, List, &kDecimalPoint, ""},
    {46, "LOLT", Scaled, Scaled, nullptr, "0"},
    {47, "HILT", Scaled, Scaled, nullptr, "0"},
    {48, "PTME", List, List, &kTimeUnit, ""},
    {49, "EROP", List, List, &kErrorOutput, ""},
    {50, "SVOF", Scaled, Scaled, nullptr, "0"},
    {51, "PVOF", Scaled, Scaled, nullptr, "0"},
    {52, "FILT", Tenths, Tenths, nullptr, "0"},
    {53, "BAUD", List, List, &kBaud, ""},
    {54, "ID", Signed, Signed, nullptr, "1"},
    {55, "CT", Signed, Signed, nullptr, "0"},
    {56, "O1FU", List, List, &kOutputFunction, ""},
    {57, "O1CH", Signed, Signed, nullptr, "00000"},
    {58, "O1CL", Signed, Signed, nullptr, "00000"},
    {59, "M.Basckup", List, List, &kMemoryBackup, ""},
    {60, "Start at", List, List, &kStartAt, ""},
    {61, "Band", Scaled, Scaled, nullptr, "0.0"},
    {62, "RT1", Unsigned, Unsigned, nullptr, "60"},
    {63, "SP1", Scaled, Scaled, nullptr, "20.0"},
    {64, "ST1", Unsigned, Unsigned, nullptr, "60"},
    {65, "SF1", List, List, &kSegmentFlag, ""},
    {66, "JP1", Signed, Unsigned, nullptr, "0"},
    {67, "RT2", Unsigned, Unsigned, nullptr, "60"},
    {68, "SP2", Scaled, Scaled, nullptr, "20.0"},
    {69, "ST2", Unsigned, Unsigned, nullptr, "60"},
    {70, "SF2", List, List, &kSegmentFlag, ""},
    {71, "JP2", Signed, Unsigned, nullptr, "0"},
    {72, "RT3", Unsigned, Unsigned, nullptr, "60"},
    {73, "SP3", Scaled, Scaled, nullptr, "20.0"},
    {74, "ST3", Unsigned, Unsigned, nullptr, "60"},
    {75, "SF3", List, List, &kSegmentFlag, ""},
    {76, "JP3", Signed, Unsigned, nullptr, "0"},
    {77, "RT4", Unsigned, Unsigned, nullptr, "60"},
    {78, "SP4", Scaled, Scaled, nullptr, "20.0"},
    {79, "ST4", Unsigned, Unsigned, nullptr, "60"},
    {80, "SF4", List, List, &kSegmentFlag, ""},
    {81, "JP4", Signed, Unsigned, nullptr, "0"},
    {82, "RT5", Unsigned, Unsigned, nullptr, "60"},
    {83, "SP5", Scaled, Scaled, nullptr, "20.0"},
    {84, "ST5", Unsigned, Unsigned, nullptr, "60"},
    {85, "SF5", List, List, &kSegmentFlag, ""},
    {86, "JP5", Signed, Unsigned, nullptr, "0"},
    {87, "RT6", Unsigned, Unsigned, nullptr, "60"},
    {88, "SP6", Scaled, Scaled, nullptr, "20.0"},
    {89, "ST6", Unsigned, Unsigned, nullptr, "60"},
    {90, "SF6", List, List, &kSegmentFlag, ""},
    {91, "JP6", Signed, Unsigned, nullptr, "0"},
    {92, "RT7", Unsigned, Unsigned, nullptr, "60"},
    {93, "SP7", Scaled, Scaled, nullptr, "20.0"},
    {94, "ST7", Unsigned, Unsigned, nullptr, "60"},
    {95, "SF7", List, List, &kSegmentFlag, ""},
    {96, "JP7", Signed, Unsigned, nullptr, "0"},
    {97, "RT8", Unsigned, Unsigned, nullptr, "60"},
    {98, "SP8", Scaled, Scaled, nullptr, "20.0"},
    {99, "ST8", Unsigned, Unsigned, nullptr, "60"},
    {100, "SF8", List, List, &kSegmentFlag, ""},
    {101, "JP8", Signed, Unsigned, nullptr, "0"},
    {102, "HYST", Scaled, Scaled, nullptr, "0"},
    {103, "O1HL", Tenths, Tenths, nullptr, "0"},
    {104, "O1LL", Tenths, Tenths, nullptr, "0"},
    {105, "PVOH", Scaled, Scaled, nullptr, "0"},
    {106, "PVHA", Scaled, Scaled, nullptr, "0"},
    {107, "PVOL", Scaled, Scaled, nullptr, "0"},
    {108, "PVLA", Scaled, Scaled, nullptr, "0"},
}};

// Monitor registers start at 4096, above every parameter register, and skip 4100, 4102 and 4104,
// so they cannot be indexed by position and find_monitor searches instead. Each entry holds the
// register, a name, a text and a flag. The flag is true only for PvPvof, PV0, PV1 and PV2. The two
// A/D rows are the only ones whose text is not "0".
constexpr std::array<MonitorEntry, 27> kMonitor{{
    {4096, "PvPvof", "0", true},
    {4097, "SvSvof", "0", false},
    {4098, "Outl", "0", false},
    {4099, "WkErNo", "0", false},
    {4101, "Ramp_T", "0", false},
    {4103, "Alm1_T", "0", false},
    {4105, "Alm2_T", "0", false},
    {4106, "SV0", "0", false},
    {4107, "PV0", "0", true},
    {4108, "PV1", "0", true},
    {4109, "PV2", "0", true},
    {4110, "Et0", "0", false},
    {4111, "Et1", "0", false},
    {4112, "Et2", "0", false},
    {4113, "Px", "0", false},
    {4114, "Ix", "0", false},
    {4115, "Dx", "0", false},
    {4116, "Mrx", "0", false},
    {4117, "Arx", "0", false},
    {4118, "Pout", "0", false},
    {4119, "Iout", "0", false},
    {4120, "Dout", "0", false},
    {4121, "Pband", "0", false},
    {4122, "Arw", "0", false},
    {4123, "Level", "0", false},
    {4124, "A/D 0", "65536", false},
    {4125, "A/D 1", "65536", false},
}};

// Each row is a register and two rectangles. The first row sits at 315, each later row is 315
// below the one above, and every row is 300 high. The second rectangle starts 90 past the end of
// the first, so here 105 + 960 + 90 = 1155.
constexpr std::array<GroupRow, 3> kRowsControlSettings{{
    {0, {105, 315, 960, 300}, {1155, 315, 855, 300}},
    {14, {105, 630, 960, 300}, {1155, 630, 855, 300}},
    {15, {105, 945, 960, 300}, {1155, 945, 855, 300}},
}};
// With a first rectangle 540 wide, the second starts at 105 + 540 + 90 = 735, the pair that most
// groups use.
constexpr std::array<GroupRow, 1> kRowsRamp{{
    {1, {105, 315, 540, 300}, {735, 315, 855, 300}},
}};
constexpr std::array<GroupRow, 2> kRowsSoftStart{{
    {2, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {3, {105, 630, 540, 300}, {735, 630, 855, 300}},
}};
// Registers 4 to 8 in order, five rows from 315 down to 1575.
constexpr std::array<GroupRow, 5> kRowsAlarm1{{
    {4, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {5, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {6, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {7, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {8, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
// The same layout as Alarm 1, for registers 9 to 13.
constexpr std::array<GroupRow, 5> kRowsAlarm2{{
    {9, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {10, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {11, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {12, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {13, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 1> kRowsControlAction{{
    {16, {105, 315, 540, 300}, {735, 315, 855, 300}},
}};
// Six consecutive registers, 17 to 22, from 315 down to 1890.
constexpr std::array<GroupRow, 6> kRows1stPID{{
    {17, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {18, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {19, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {20, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {21, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
    {22, {105, 1890, 540, 300}, {735, 1890, 855, 300}},
}};
constexpr std::array<GroupRow, 6> kRows2ndPID{{
    {23, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {24, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {25, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {26, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {27, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
    {28, {105, 1890, 540, 300}, {735, 1890, 855, 300}},
}};
constexpr std::array<GroupRow, 6> kRows3rdPID{{
    {29, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {30, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {31, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {32, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {33, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
    {34, {105, 1890, 540, 300}, {735, 1890, 855, 300}},
}};
// Five rows here against six in the other P.I.D groups. Register 40, which comes after AR4, is
// TYPE and has its own group.
constexpr std::array<GroupRow, 5> kRows4thPID{{
    {35, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {36, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {37, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {38, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {39, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
// One register whose two rectangles are stacked rather than side by side. Both start at 105, and
// the second sits one row step lower, at 630, and is wider (1800).
constexpr std::array<GroupRow, 1> kRowsInputType{{
    {40, {105, 315, 1695, 300}, {105, 630, 1800, 300}},
}};
// A first rectangle 855 wide puts the second at 1050; Measurement Unit below uses the same pair.
constexpr std::array<GroupRow, 3> kRowsScalOfLinearIP{{
    {41, {105, 315, 855, 300}, {1050, 315, 855, 300}},
    {42, {105, 630, 855, 300}, {1050, 630, 855, 300}},
    {43, {105, 945, 855, 300}, {1050, 945, 855, 300}},
}};
constexpr std::array<GroupRow, 2> kRowsMeasurementUnit{{
    {44, {105, 315, 855, 300}, {1050, 315, 855, 300}},
    {45, {105, 630, 855, 300}, {1050, 630, 855, 300}},
}};
// The wide first rectangle, 1485, puts the second at 1680, which is shared by the other groups in
// this column.
constexpr std::array<GroupRow, 2> kRowsMeasurementRange{{
    {46, {105, 315, 1485, 300}, {1680, 315, 855, 300}},
    {47, {105, 630, 1485, 300}, {1680, 630, 855, 300}},
}};
constexpr std::array<GroupRow, 1> kRowsTimeUnit{{
    {48, {105, 315, 1485, 300}, {1680, 315, 855, 300}},
}};
constexpr std::array<GroupRow, 1> kRowsCorrespondingError{{
    {49, {105, 315, 1485, 300}, {1680, 315, 855, 300}},
}};
// The first rectangle starts at 525 instead of 105 but still ends at 1590, so the second lines up
// at 1680 with the groups above it.
constexpr std::array<GroupRow, 1> kRowsFilterSettings{{
    {52, {525, 315, 1065, 300}, {1680, 315, 855, 300}},
}};
// The registers are not consecutive: 50 and 51, then 105 to 108. After the second row the step is
// 420 rather than 315 (630 to 1050), which leaves a gap between the two sets.
constexpr std::array<GroupRow, 6> kRowsOffsetAdjustment{{
    {50, {105, 315, 1065, 300}, {1260, 315, 855, 300}},
    {51, {105, 630, 1065, 300}, {1260, 630, 855, 300}},
    {105, {105, 1050, 1065, 300}, {1260, 1050, 855, 300}},
    {106, {105, 1365, 1065, 300}, {1260, 1365, 855, 300}},
    {107, {105, 1680, 1065, 300}, {1260, 1680, 855, 300}},
    {108, {105, 1995, 1065, 300}, {1260, 1995, 855, 300}},
}};
// Both rows start at 630, and the second rectangles sit at 630 + 540 + 90 = 1260.
constexpr std::array<GroupRow, 2> kRowsCommunicationSettings{{
    {53, {630, 315, 540, 300}, {1260, 315, 855, 300}},
    {54, {630, 630, 540, 300}, {1260, 630, 855, 300}},
}};
// Registers 55 to 58 come first, then 102 to 104 after a 420 step. The last three start at 315 and
// are 540 wide, ending at 855 like the first four (105 + 750), so every second rectangle lines up
// at 945.
constexpr std::array<GroupRow, 7> kRowsOutputSettings{{
    {55, {105, 315, 750, 300}, {945, 315, 855, 300}},
    {56, {105, 630, 750, 300}, {945, 630, 855, 300}},
    {57, {105, 945, 750, 300}, {945, 945, 855, 300}},
    {58, {105, 1260, 750, 300}, {945, 1260, 855, 300}},
    {102, {315, 1680, 540, 300}, {945, 1680, 855, 300}},
    {103, {315, 1995, 540, 300}, {945, 1995, 855, 300}},
    {104, {315, 2310, 540, 300}, {945, 2310, 855, 300}},
}};
// Registers 59 to 61, with the same widths as Control Settings.
constexpr std::array<GroupRow, 3> kRowsProgramSetting{{
    {59, {105, 315, 960, 300}, {1155, 315, 855, 300}},
    {60, {105, 630, 960, 300}, {1155, 630, 855, 300}},
    {61, {105, 945, 960, 300}, {1155, 945, 855, 300}},
}};
// Each segment has five consecutive registers, and segment n starts at register 62 + 5 × (n − 1);
// for example, Seg 3 starts at 72.
constexpr std::array<GroupRow, 5> kRowsSeg1{{
    {62, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {63, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {64, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {65, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {66, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsSeg2{{
    {67, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {68, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {69, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {70, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {71, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsSeg3{{
    {72, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {73, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {74, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {75, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {76, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsSeg4{{
    {77, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {78, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {79, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {80, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {81, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsSeg5{{
    {82, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {83, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {84, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {85, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {86, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsSeg6{{
    {87, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {88, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {89, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {90, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {91, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsSeg7{{
    {92, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {93, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {94, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {95, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {96, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
// Seg 8 ends at register 101, the last of the segment registers.
constexpr std::array<GroupRow, 5> kRowsSeg8{{
    {97, {105, 315, 540, 300}, {735, 315, 855, 300}},
    {98, {105, 630, 540, 300}, {735, 630, 855, 300}},
    {99, {105, 945, 540, 300}, {735, 945, 855, 300}},
    {100, {105, 1260, 540, 300}, {735, 1260, 855, 300}},
    {101, {105, 1575, 540, 300}, {735, 1575, 855, 300}},
}};
// Monitor registers use narrower pairs: 645, then 750 starting at 105 + 645 + 90 = 840. This group
// takes 4096 to 4099 and then the odd registers 4101, 4103 and 4105.
constexpr std::array<GroupRow, 7> kRowsReadOnly{{
    {4096, {105, 315, 645, 300}, {840, 315, 750, 300}},
    {4097, {105, 630, 645, 300}, {840, 630, 750, 300}},
    {4098, {105, 945, 645, 300}, {840, 945, 750, 300}},
    {4099, {105, 1260, 645, 300}, {840, 1260, 750, 300}},
    {4101, {105, 1575, 645, 300}, {840, 1575, 750, 300}},
    {4103, {105, 1890, 645, 300}, {840, 1890, 750, 300}},
    {4105, {105, 2205, 645, 300}, {840, 2205, 750, 300}},
}};
// Registers 4106 to 4112, the seven that follow Read-Only.
constexpr std::array<GroupRow, 7> kRowsPIDInput{{
    {4106, {105, 315, 645, 300}, {840, 315, 750, 300}},
    {4107, {105, 630, 645, 300}, {840, 630, 750, 300}},
    {4108, {105, 945, 645, 300}, {840, 945, 750, 300}},
    {4109, {105, 1260, 645, 300}, {840, 1260, 750, 300}},
    {4110, {105, 1575, 645, 300}, {840, 1575, 750, 300}},
    {4111, {105, 1890, 645, 300}, {840, 1890, 750, 300}},
    {4112, {105, 2205, 645, 300}, {840, 2205, 750, 300}},
}};
constexpr std::array<GroupRow, 5> kRowsPIDFactor{{
    {4113, {105, 315, 645, 300}, {840, 315, 750, 300}},
    {4114, {105, 630, 645, 300}, {840, 630, 750, 300}},
    {4115, {105, 945, 645, 300}, {840, 945, 750, 300}},
    {4116, {105, 1260, 645, 300}, {840, 1260, 750, 300}},
    {4117, {105, 1575, 645, 300}, {840, 1575, 750, 300}},
}};
constexpr std::array<GroupRow, 6> kRowsPIDOutput{{
    {4118, {105, 315, 645, 300}, {840, 315, 750, 300}},
    {4119, {105, 630, 645, 300}, {840, 630, 750, 300}},
    {4120, {105, 945, 645, 300}, {840, 945, 750, 300}},
    {4121, {105, 1260, 645, 300}, {840, 1260, 750, 300}},
    {4122, {105, 1575, 645, 300}, {840, 1575, 750, 300}},
    {4123, {105, 1890, 645, 300}, {840, 1890, 750, 300}},
}};
// The last two monitor registers. Across the five monitor groups, all 27 entries of kMonitor
// appear exactly once.
constexpr std::array<GroupRow, 2> kRowsAD{{
    {4124, {105, 315, 645, 300}, {840, 315, 750, 300}},
    {4125, {105, 630, 645, 300}, {840, 630, 750, 300}},
}};

// Each group holds a caption, a number (all 34 are different), a tab, a frame rectangle and its
// rows. The tab is kLeftColumn for Control Settings alone and 0 to 5 for the rest, as many values
// as kTabCaptions has captions. On tabs 0, 1, 4 and 5 the frames form columns 1785 apart (1695 +
// 90), at 2310, 4095, 5880 and 7665. Frame height is mostly 435 + 315 per row; for example, Alarm
// 1's five rows give 435 + 1575 = 2010. Every register from 0 to 108 appears in exactly one
// group's rows.
constexpr std::array<ParameterGroup, 34> kGroups{{
    {"Control Settings", 1, kLeftColumn, {210, 525, 2115, 1380}, kRowsControlSettings},
    {"Ramp", 35, 0, {2310, 420, 1695, 750}, kRowsRamp},
    {"Soft-start", 36, 0, {2310, 1365, 1695, 1065}, kRowsSoftStart},
    {"Alarm 1", 37, 0, {4095, 420, 1695, 2010}, kRowsAlarm1},
    {"Alarm 2", 38, 0, {5880, 420, 1695, 2010}, kRowsAlarm2},
    {"Control Action", 34, 0, {7665, 420, 1695, 750}, kRowsControlAction},
    {"1st P.I.D", 19, 1, {2310, 420, 1695, 2325}, kRows1stPID},
    {"2nd P.I.D", 22, 1, {4095, 420, 1695, 2325}, kRows2ndPID},
    {"3rd P.I.D", 20, 1, {5880, 420, 1695, 2325}, kRows3rdPID},
    {"4th P.I.D", 21, 1, {7665, 420, 1695, 2010}, kRows4thPID},
    {"Input Type", 24, 2, {2310, 420, 2010, 1065}, kRowsInputType},
    {"Scal of Linear I/P", 26, 2, {2310, 1680, 2010, 1380}, kRowsScalOfLinearIP},
    {"Measurement Unit", 27, 2, {2310, 3255, 2010, 1065}, kRowsMeasurementUnit},
    {"Measurement range", 28, 2, {4410, 420, 2640, 1065}, kRowsMeasurementRange},
    {"Time unit", 29, 2, {4410, 1680, 2640, 750}, kRowsTimeUnit},
    {"corresponding error", 30, 2, {4410, 2625, 2640, 750}, kRowsCorrespondingError},
    {"Filter settings", 32, 2, {4410, 3570, 2640, 750}, kRowsFilterSettings},
    {"Offset Adjustment", 31, 2, {7140, 420, 2220, 2460}, kRowsOffsetAdjustment},
    {"Communication settings", 25, 2, {7140, 3255, 2220, 1065}, kRowsCommunicationSettings},
    {"Output Settings", 23, 3, {2310, 420, 1905, 2745}, kRowsOutputSettings},
    {"Program Setting", 14, 4, {105, 1890, 2115, 1380}, kRowsProgramSetting},
    {"Seg 1", 4, 4, {2310, 420, 1695, 2010}, kRowsSeg1},
    {"Seg 2", 11, 4, {2310, 2520, 1695, 2010}, kRowsSeg2},
    {"Seg 3", 12, 4, {4095, 420, 1695, 2010}, kRowsSeg3},
    {"Seg 4", 13, 4, {4095, 2520, 1695, 2010}, kRowsSeg4},
    {"Seg 5", 15, 4, {5880, 420, 1695, 2010}, kRowsSeg5},
    {"Seg 6", 16, 4, {5880, 2520, 1695, 2010}, kRowsSeg6},
    {"Seg 7", 17, 4, {7665, 420, 1695, 2010}, kRowsSeg7},
    {"Seg 8", 18, 4, {7665, 2520, 1695, 2010}, kRowsSeg8},
    {"Read-Only", 7, 5, {2310, 420, 1695, 2640}, kRowsReadOnly},
    {"P.I.D Input", 10, 5, {4095, 420, 1695, 2640}, kRowsPIDInput},
    {"P.I.D Factor", 33, 5, {5880, 420, 1695, 2010}, kRowsPIDFactor},
    {"P.I.D Output", 39, 5, {7665, 420, 1695, 2325}, kRowsPIDOutput},
    {"A/D", 8, 5, {7665, 2835, 1695, 1065}, kRowsAD},
}};

}  // namespace

// One caption per tab; the spaces around each word are part of the caption text.
const std::array<std::string_view, kTabCount> kTabCaptions{"  User   ", "  P.I.D  ", " Option  ", " Output  ", " Program ", "   Aux    "};

// Returns nullptr outside 0 to kParameterCount − 1. A monitor register such as 4096 therefore
// gives nullptr here, and find_monitor looks it up instead.
const ParameterEntry* find_parameter(int reg) {
    if (reg < 0 || reg >= kParameterCount) return nullptr;
    // Direct indexing works because each entry sits at the position equal to its register.
    return &kParameters[static_cast<std::size_t>(reg)];
}

// The span points into static storage and stays valid for the program's life.
std::span<const ParameterEntry> parameters() { return kParameters; }

std::span<const MonitorEntry> monitor_entries() { return kMonitor; }

const MonitorEntry* find_monitor(int reg) {
    // A linear search over the 27 entries. A register that is not listed, such as 4100, gives
    // nullptr.
    const auto found = std::find_if(kMonitor.begin(), kMonitor.end(), [reg](const MonitorEntry& entry) { return entry.reg == reg; });
    return found == kMonitor.end() ? nullptr : &*found;
}

// The 34 groups, in the order kGroups lists them.
std::span<const ParameterGroup> parameter_groups() { return kGroups; }

}  // namespace corvane
