/*
 * Keeps one libmodbus register mapping per bus ID. Each mapping is filled with values that encode
 * their ID and address, and tests read or change them only within the mapped ranges.
 */
#include "register_maps.h"

#include <new>

namespace corvane::sim {

std::uint16_t initial_input_register(int id, int address) {
    // ID 5 at 0x1000 gives 500 and at 0x1003 gives 503, the values the panel test expects on its
    // faceplate.
    return static_cast<std::uint16_t>(id * 100 + (address - kInputStart));
}

// ID 1 at address 10 gives 256 + 10 = 266.
std::uint16_t initial_holding_register(int id, int address) { return static_cast<std::uint16_t>(id * 256 + address); }

RegisterMaps::RegisterMaps(const std::vector<int>& ids) {
    for (const int id : ids) {
        std::unique_ptr<modbus_mapping_t, Free> mapping(
            modbus_mapping_new_start_address(0, 0, 0, 0, 0, kHoldingCount, kInputStart, kInputCount));
        if (!mapping) throw std::bad_alloc();
        for (int i = 0; i < kInputCount; ++i) mapping->tab_input_registers[i] = initial_input_register(id, kInputStart + i);
        for (int r = 0; r < kHoldingCount; ++r) mapping->tab_registers[r] = initial_holding_register(id, r);
        // A repeated ID replaces the earlier mapping, which the Free deleter releases.
        maps_[id] = std::move(mapping);
    }
}

// The pointer stays owned by maps_ and lives as long as this object.
modbus_mapping_t* RegisterMaps::find(int id) const {
    const auto it = maps_.find(id);
    return it == maps_.end() ? nullptr : it->second.get();
}

std::vector<int> RegisterMaps::ids() const {
    std::vector<int> ids;
    for (const auto& [id, mapping] : maps_) ids.push_back(id);
    return ids;
}

bool RegisterMaps::set_input(int id, int address, std::uint16_t value) {
    modbus_mapping_t* mapping = find(id);
    // Input addresses run from 0x1000 to 0x101D; 0x101E and above are refused.
    if (!mapping || address < kInputStart || address >= kInputStart + kInputCount) return false;
    mapping->tab_input_registers[address - kInputStart] = value;
    return true;
}

bool RegisterMaps::set_holding(int id, int address, std::uint16_t value) {
    modbus_mapping_t* mapping = find(id);
    if (!mapping || address < 0 || address >= kHoldingCount) return false;
    mapping->tab_registers[address] = value;
    return true;
}

std::optional<std::uint16_t> RegisterMaps::holding(int id, int address) const {
    const modbus_mapping_t* mapping = find(id);
    if (!mapping || address < 0 || address >= kHoldingCount) return std::nullopt;
    return mapping->tab_registers[address];
}

}  // namespace corvane::sim
