#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace corvane {

// The numbered error every procedure raises and every trap reports: the
// number and description land verbatim in status-bar texts, so both are part
// of what the user sees.
class VbError : public std::exception {
public:
    VbError(int number, std::string description);

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    int number_;
    std::string description_;
};

namespace err {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int BadRecordLength = 59;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int NoSuchControl = 340;
inline constexpr int InvalidPropertyValue = 380;
// Serial port control.
inline constexpr int CommPortAlreadyOpen = 8005;
inline constexpr int CommInvalidPortNumber = 8002;
inline constexpr int CommBaudUnsupported = 8007;
inline constexpr int CommDeviceNotOpen = 8012;
inline constexpr int CommNeedsOpenPort = 8018;
inline constexpr int CommReadError = 8020;
inline constexpr int CommSettingsError = 8021;
inline constexpr int CommOperationWhileOpen = 8000;
// File dialog.
inline constexpr int CancelSelected = 32755;
}  // namespace err

VbError overflow_error();
VbError subscript_error();
VbError type_mismatch_error();
// An index of a control array that has no control there.
VbError no_such_control(int index);

// "<key> ;Wrong code:<n> ;Wrong reasons:<description>", the text most trapping
// procedures put into a status panel.
std::string error_text(std::string_view key, const VbError& error);

}  // namespace corvane
