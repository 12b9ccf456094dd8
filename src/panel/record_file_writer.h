#pragma once

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace corvane {

class ProgramFolder;

// The daily record file of one controller: a comma-separated text file with
// a header and one line per recorded poll, lines ended by CR LF.
inline constexpr const char* kRecordHeader =
    "Time,PvPvof,SvSvof,Outl,WkErNo,Ramp_T,Alm1_T,Alm2_T,Sv0,Pv0,Pv1,Pv2,Et0,Et1,Et2,Px,Ix,Dx,"
    "Mrx,Arx,Pout,Iout,Dout,Pband,ArW,Level,A/D 0,A/D 1";

// "YYMMDD <bus ID>.Csv" for `day`.
std::string record_file_name(const QDate& day, std::uint8_t bus_id);
std::filesystem::path record_file_path(const ProgramFolder& folder, const QDate& day, std::uint8_t bus_id);

// "HH:MM:SS" then "," and each text as it is, ended by CR LF.
std::string record_line(const QTime& time, std::span<const std::string> texts);

// Appends `line` to the file at `path`, with the header first when the file
// did not exist or was empty. Both go out in one write, so a failure never leaves half a
// line. Raises Permission denied (70) only when the file may not be opened
// for writing or is locked by another program; other failures raise other
// numbers.
void append_record_line(const std::filesystem::path& path, const std::string& line);

}  // namespace corvane
