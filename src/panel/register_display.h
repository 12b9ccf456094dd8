#pragma once

#include <cstdint>

namespace corvane {

class Program;

// The register display procedures. Each takes the byte positions of its
// register (or register pair) in the last reply Rx_Data, reads the bytes
// itself and puts the text (or list position) into the control of register
// `Reg`: a parameter's box on the parameter window; a monitor register's
// hidden box on the main window, and the parameter window's box too while
// that window shows the polled slot.
//
// A pair (B1, B0, B3, B2) is two registers, the first the low word, taken
// unsigned. Positions past the reply raise error 9; apart from ShowNunbar,
// failures go to the caller.
using Position = std::int16_t;
using Register = std::int16_t;

void Show_Word(Program& program, Position Hi, Position Lo, Register Reg);
void Show_Int(Program& program, Position Hi, Position Lo, Register Reg);
void Show_Tenth(Program& program, Position Hi, Position Lo, Register Reg);
void Show_Dp_Value(Program& program, Position Hi, Position Lo, Register Reg, int Dp);
// Max and Min are the last and first enumeration code of the register's list.
void Show_List_Item(Program& program, Position Hi, Position Lo, std::int16_t Max, std::int16_t Min, Register Reg);
void Show_Hex_Word(Program& program, Position Hi, Position Lo, Register Reg);
// Raises overflow (6) for a pair of 2147483648 tenths or more.
void Show_Long_Time(Program& program, Position B1, Position B0, Position B3, Position B2, Register Reg);
void Show_Min_Sec(Program& program, Position Hi, Position Lo, Register Reg);
void Show_Hex_Long(Program& program, Position B1, Position B0, Position B3, Position B2, Register Reg);
// A controller serial number. Reports its own failures on the main status
// bar and goes on with its next step.
void ShowNunbar(Program& program, Position B1, Position B0, Position B3, Position B2, Register Reg);

}  // namespace corvane
