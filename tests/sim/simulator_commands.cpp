// The control protocol on stdin: one command a line, answered by one line on
// stdout, "ok" (with data for the queries) or "error <why>".
//   mode WORDS                   every ID answers in this fault mode (see fault_mode.h)
//   id-mode ID WORDS             only this ID does; `mode` resets all
//   register-mode ID ADDRESS WORDS   only the requests to this ID that start at
//                                this register do (a write of it, a read from it)
//   request-mode ID FUNCTION ADDRESS WORDS   only the requests of this function
//                                to this ID that start at this register do
//                                (a read-back answered apart from its write)
//   speed RATE                   every ID listens only at this line speed (0: any); resets id-speed
//   id-speed ID RATE             only this ID does; a write of BAUD (register 53)
//                                sets the writer's ID to the new rate after its reply
//   set-input ID ADDRESS VALUE   input register, e.g. set-input 1 0x1000 250
//   set-holding ID ADDRESS VALUE
//   get-holding ID ADDRESS       -> ok VALUE
//   requests                     -> ok FRAME FRAME ... every burst piece received, in hex
//   clear-requests
//   line                         -> ok 19200,N,8,2 raw   the console's end of the pty
//   vanish                       closes the pty for good (the console's end hangs up)
//   quit
// Numbers are decimal or 0x-prefixed hex.
#include "simulator.h"

#include <charconv>
#include <sstream>

namespace corvane::sim {

namespace {

std::optional<int> number_in(const std::string& word) {
    const bool hex = word.starts_with("0x") || word.starts_with("0X");
    const char* first = word.data() + (hex ? 2 : 0);
    const char* last = word.data() + word.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (first == last || error != std::errc{} || end != last) return std::nullopt;
    return value;
}

std::string rest_of(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    return rest;
}

const std::string kOk = "ok";
const std::string kBadArguments = "error bad arguments";

}  // namespace

std::string Simulator::command(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string verb;
    in >> verb;
    std::vector<std::optional<int>> numbers;
    const auto take_numbers = [&](int count) {
        for (int i = 0; i < count; ++i) {
            std::string word;
            in >> word;
            numbers.push_back(number_in(word));
        }
        for (const auto& number : numbers)
            if (!number) return false;
        std::string extra;
        return !(in >> extra);
    };

    if (verb == "mode" || verb == "id-mode" || verb == "register-mode" || verb == "request-mode") {
        const auto next_number = [&] {
            std::string word;
            in >> word;
            return number_in(word);
        };
        std::optional<int> id;
        std::optional<int> function;
        std::optional<int> address;
        if (verb != "mode") {
            id = next_number();
            if (!id || !registers_.find(*id)) return "error no such id";
        }
        if (verb == "request-mode") {
            function = next_number();
            if (!function) return kBadArguments;
        }
        if (verb == "register-mode" || verb == "request-mode") {
            address = next_number();
            if (!address) return kBadArguments;
        }
        const auto mode = parse_fault_mode(rest_of(in));
        if (!mode) return "error unknown mode";
        if (function) {
            request_modes_[{*id, *function, *address}] = *mode;
        } else if (address) {
            register_modes_[{*id, *address}] = *mode;
        } else if (id) {
            own_modes_[*id] = *mode;
        } else {
            common_mode_ = *mode;
            own_modes_.clear();
            register_modes_.clear();
            request_modes_.clear();
        }
        return kOk;
    }
    if (verb == "speed") {
        if (!take_numbers(1) || *numbers[0] < 0) return kBadArguments;
        common_speed_ = static_cast<unsigned>(*numbers[0]);
        own_speeds_.clear();
        return kOk;
    }
    if (verb == "id-speed") {
        if (!take_numbers(2) || *numbers[1] < 0) return kBadArguments;
        if (!registers_.find(*numbers[0])) return "error no such id";
        own_speeds_[*numbers[0]] = static_cast<unsigned>(*numbers[1]);
        return kOk;
    }
    if (verb == "set-input" || verb == "set-holding") {
        if (!take_numbers(3) || *numbers[2] < 0 || *numbers[2] > 0xFFFF) return kBadArguments;
        const auto value = static_cast<std::uint16_t>(*numbers[2]);
        const bool done = verb == "set-input" ? registers_.set_input(*numbers[0], *numbers[1], value)
                                              : registers_.set_holding(*numbers[0], *numbers[1], value);
        return done ? kOk : "error no such register";
    }
    if (verb == "get-holding") {
        if (!take_numbers(2)) return kBadArguments;
        const auto value = registers_.holding(*numbers[0], *numbers[1]);
        return value ? kOk + " " + std::to_string(*value) : "error no such register";
    }
    if (verb == "requests") {
        std::string answer = kOk;
        for (const auto& request : request_log_) answer += " " + hex_word(request);
        return answer;
    }
    if (verb == "clear-requests") {
        request_log_.clear();
        return kOk;
    }
    if (verb == "line") return kOk + " " + line_.line_report();
    if (verb == "vanish") {
        line_.go_away();
        burst_.clear();
        late_replies_.clear();
        return kOk;
    }
    if (verb == "quit") {
        running_ = false;
        return kOk;
    }
    return "error unknown command";
}

}  // namespace corvane::sim
