#pragma once

#include <modbus.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::sim {

// Each served bus ID has its own registers, filled so that every value tells
// which ID and which register it came from:
//   input registers 0x1000..0x101D (30):  ID * 100 + (address - 0x1000)
//   holding registers 0..108 (109):       ID * 256 + address
inline constexpr int kInputStart = 0x1000;
inline constexpr int kInputCount = 30;
inline constexpr int kHoldingCount = 109;

std::uint16_t initial_input_register(int id, int address);
std::uint16_t initial_holding_register(int id, int address);

class RegisterMaps {
public:
    explicit RegisterMaps(const std::vector<int>& ids);

    // nullptr for an ID this line does not serve.
    modbus_mapping_t* find(int id) const;
    std::vector<int> ids() const;

    // false for an ID or address outside the maps.
    bool set_input(int id, int address, std::uint16_t value);
    bool set_holding(int id, int address, std::uint16_t value);
    std::optional<std::uint16_t> holding(int id, int address) const;

private:
    struct Free {
        void operator()(modbus_mapping_t* mapping) const { modbus_mapping_free(mapping); }
    };
    std::map<int, std::unique_ptr<modbus_mapping_t, Free>> maps_;
};

}  // namespace corvane::sim
