#include "platform/port_query.h"

#include "platform/port_device.h"

#include <QFile>
#include <QSerialPortInfo>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr int kHighestPort = 32767;  // the port number is a 16-bit integer

// n of a ports/ entry named COMn (no sign, no leading zero), else nothing.
std::optional<int> com_number(const std::string& file_name) {
    if (!file_name.starts_with("COM") || file_name.size() == 3 || file_name[3] == '0') return std::nullopt;
    int number = 0;
    const char* first = file_name.data() + 3;
    const char* last = file_name.data() + file_name.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc{} || end != last || number < 1 || number > kHighestPort) return std::nullopt;
    return number;
}

// The device a path names, links followed; the path itself when it cannot
// be resolved, so that two names of one device compare equal.
fs::path identity(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// k of /dev/ttyS<k>: the on-board ports that COM<k+1> names without a link.
std::optional<int> onboard_index(const fs::path& device) {
    const std::string name = device.filename().string();
    if (device.parent_path() != "/dev" || !name.starts_with("ttyS") || name.size() == 4) return std::nullopt;
    int index = 0;
    const auto [end, error] = std::from_chars(name.data() + 4, name.data() + name.size(), index);
    if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return index;
}

struct PortLink {
    fs::path entry;
    std::optional<fs::path> device;  // none: the link leads nowhere
};

std::map<int, PortLink> read_links(const ProgramFolder& folder) {
    std::map<int, PortLink> links;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder.file("ports"), error)) {
        const auto number = com_number(entry.path().filename().string());
        if (!number) continue;
        PortLink link{entry.path(), std::nullopt};
        std::error_code unresolved;
        const fs::path device = fs::canonical(device_for_port(folder, *number), unresolved);
        if (!unresolved) link.device = device;
        links.emplace(*number, std::move(link));
    }
    return links;
}

// The port list splits a name at its first "COM" and takes the port from
// there on, so the name must hold that word only in its "(COMn)". An adapter
// that calls itself "USB-COM485 Plus2" keeps its description as it looks:
// a word joiner (zero width, never drawn) goes between the "C" and the "OM"
// of every "COM" in it.
std::string without_port_word(std::string description) {
    constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";  // U+2060 in UTF-8
    for (std::size_t at = description.find("COM"); at != std::string::npos;
         at = description.find("COM", at + 1 + kWordJoiner.size()))
        description.insert(at + 1, kWordJoiner);
    return description;
}

VbError link_failure(const fs::path& link, const std::error_code& error) {
    return {err::PathFileAccess, "Path/File access error (" + link.string() + ": " + error.message() + ")"};
}

}  // namespace

std::vector<SerialDevice> SystemSerialDevices::present() const {
    // udev's stable names, by the device they lead to.
    std::map<fs::path, fs::path> stable_names;
    std::error_code error;
    std::vector<fs::path> by_id;
    for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", error)) by_id.push_back(entry.path());
    std::sort(by_id.begin(), by_id.end());
    for (const auto& name : by_id) stable_names.emplace(identity(name), name);

    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialDevice device;
        device.node = QFile::encodeName(info.systemLocation()).toStdString();
        device.description = info.description().toStdString();
        const auto stable = stable_names.find(identity(device.node));
        if (stable != stable_names.end()) device.stable_path = stable->second;
        devices.push_back(std::move(device));
    }
    return devices;
}

PortQuery::PortQuery(ProgramFolder folder, const SerialDeviceSource& devices)
    : folder_(std::move(folder)), devices_(devices) {}

std::vector<PortQueryItem> PortQuery::ExecQuery() const {
    std::map<int, PortLink> links = read_links(folder_);
    const std::vector<SerialDevice> present = devices_.present();

    std::map<fs::path, std::string> descriptions;
    std::vector<const SerialDevice*> unnamed;
    std::set<int> onboard_names;  // COM numbers that present on-board ports hold without a link
    for (const SerialDevice& device : present) {
        const fs::path id = identity(device.node);
        if (descriptions.contains(id)) continue;
        descriptions.emplace(id, device.description);
        const bool linked = std::any_of(links.begin(), links.end(),
                                        [&](const auto& link) { return link.second.device == id; });
        if (linked) continue;
        unnamed.push_back(&device);
        if (const auto index = onboard_index(id); index && !links.contains(*index + 1))
            onboard_names.insert(*index + 1);
    }

    std::vector<PortQueryItem> failures;
    for (const SerialDevice* device : unnamed) {
        const fs::path id = identity(device->node);
        std::optional<int> number;
        if (const auto index = onboard_index(id); index && !links.contains(*index + 1)) number = *index + 1;
        for (int n = 1; !number && n <= kHighestPort; ++n)
            if (!links.contains(n) && !onboard_names.contains(n)) number = n;
        if (!number) continue;

        const fs::path link = folder_.file("ports/COM" + std::to_string(*number));
        const fs::path target = device->stable_path.empty() ? device->node : device->stable_path;
        std::error_code error;
        fs::create_directories(link.parent_path(), error);
        if (!error) fs::create_symlink(target, link, error);
        if (error) {
            failures.push_back({link.string(), {}, link_failure(link, error)});
            continue;
        }
        links.emplace(*number, PortLink{link, id});
    }

    std::vector<PortQueryItem> items;
    for (const auto& [number, link] : links) {
        if (!link.device) continue;
        const auto described = descriptions.find(*link.device);
        const std::string description = described != descriptions.end() && !described->second.empty()
                                            ? described->second
                                            : link.device->string();
        items.push_back({link.entry.string(), without_port_word(description) + " (COM" + std::to_string(number) + ")",
                         std::nullopt});
    }
    items.insert(items.end(), failures.begin(), failures.end());
    return items;
}

}  // namespace corvane
