/*
 * Tests three layers of the serial port list. split_port_name cuts a listed name into a
 * description and a COM number. PortQuery lists ports from the links in the program folder's ports
 * folder and from the devices a ScriptedSerialDevices reports, and it adds links for new devices.
 * The serial settings form fills its port ListView from that query on a Search click and copies a
 * clicked row's number into the port combo. The fixtures put plain files in place of device nodes
 * and give each test its own TempProgramFolder.
 */
#include "settings/port_list.h"

#include "unit/serial_setting_fixture.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// One split case: the name given and the row expected, or nullopt when no split is expected;
// PrintTo shows the name in test output.
struct SplitCase {
    const char* name;
    std::optional<PortListRow> row;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class PortNameSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(PortNameSplit, TheFirstComInCapitalsSplitsTheName) {
    const auto row = split_port_name(GetParam().name);
    ASSERT_EQ(row.has_value(), GetParam().row.has_value());
    if (!row) return;
    EXPECT_EQ(row->name, GetParam().row->name);
    EXPECT_EQ(row->number, GetParam().row->number);
}

// With "COM" first found at index p, the name is the p-2 characters before it and the number runs
// from "COM" to just before the last character; for "Modem  (COM5)" p is 8, so the name is "Modem
// " and the number "COM5". The search is case sensitive, so "com1" gives nullopt, as does the
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, PortNameSplit,
    testing::Values(SplitCase{"USB Serial Port (COM5)", PortListRow{"USB Serial Port", "COM5"}},
                    SplitCase{"Adapter (COM12)", PortListRow{"Adapter", "COM12"}},
                    // A name ending in a blank keeps what stands before that blank.
                    SplitCase{"Modem  (COM5)", PortListRow{"Modem ", "COM5"}},
                    SplitCase{"Communications Port (com1)", std::nullopt},
                    SplitCase{"", std::nullopt},
                    SplitCase{"XYCOM7 cable)", PortListRow{"", "COM7 cable"}},
                    // "COM" at the first or second character: an empty name, the number as usual.
                    SplitCase{"COM3", PortListRow{"", "COM"}},
                    SplitCase{"xCOM4)", PortListRow{"", "COM4"}},
                    // The first "COM" wins, even inside the description.
                    SplitCase{"Serial COMBO (COM3)", PortListRow{"Seria", "COMBO (COM3"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Plain files stand in for device nodes.
class PortQueryTest : public testing::Test {
protected:
    fs::path device(const std::string& name) const {
        fs::create_directories(temp.path() / "dev");
        const fs::path node = temp.path() / "dev" / name;
        std::ofstream(node).put('x');
        return node;
    }
    // Runs one ExecQuery over the given devices, wrapped in a ScriptedSerialDevices, against the
    // fixture's folder; a query can add links, so later calls see them.
    std::vector<PortQueryItem> query(std::vector<SerialDevice> present) const {
        const ScriptedSerialDevices devices(std::move(present));
        return PortQuery(temp.folder(), devices).ExecQuery();
    }
    // The path of the link that stands for COM number.
    fs::path link(int number) const { return temp.path() / "ports" / ("COM" + std::to_string(number)); }

    TempProgramFolder temp;
};

TEST_F(PortQueryTest, ListsTheLinkedDevicesByNumberAndNotTheDanglingOnes) {
    const fs::path usb = device("ttyUSB0");
    temp.link_port(12, device("pts-4"));
    temp.link_port(3, usb);
    temp.link_port_dangling(1);

    const auto items = query({{usb, "FT232R USB UART", {}}});

    // Two items ordered by number, COM3 before COM12, each named description plus " (COMn)" and
    // carrying its link's path; the dangling COM1 is left out.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "FT232R USB UART (COM3)");
    EXPECT_EQ(items[0].path, link(3).string());
    // A device only the link knows is described by where it leads.
    EXPECT_EQ(items[1].name, fs::canonical(temp.path() / "dev" / "pts-4").string() + " (COM12)");
    EXPECT_FALSE(items[0].failure);
}

TEST_F(PortQueryTest, ANewDeviceGetsTheLowestFreeNumberLinkedToItsStableName) {
    const fs::path usb = device("ttyUSB1");
    const fs::path stable = temp.path() / "by-id-usb-FTDI_RS485-if00-port0";
    fs::create_symlink(usb, stable);
    const fs::path bare = device("ttyACM0");
    temp.link_port(1, device("other"));
    temp.link_port_dangling(2);  // an unplugged adapter keeps its number

    // COM1 is taken and the dangling COM2 stays reserved, so usb gets COM3, linked to its stable
    // name, and bare gets COM4, linked to its own node.
    const auto items = query({{usb, "USB-RS485 Cable", stable}, {bare, "", {}}});

    EXPECT_EQ(fs::read_symlink(link(3)), stable);
    EXPECT_EQ(fs::read_symlink(link(4)), bare);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].name, "USB-RS485 Cable (COM3)");
    // With an empty description the item is named by the canonical path of its node.
    EXPECT_EQ(items[2].name, fs::canonical(bare).string() + " (COM4)");

    // Asked again, the same devices keep their names: no new links.
    const auto again = query({{bare, "", {}}, {usb, "USB-RS485 Cable", stable}});
    EXPECT_EQ(again.size(), 3u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link(5))));
}

TEST_F(PortQueryTest, AnOnBoardPortKeepsTheNumberItHasWithoutALink) {
    const fs::path usb = device("ttyUSB0");
    query({{usb, "USB adapter", {}}, {"/dev/ttyS2", "", {}}});
    // COM3 already means /dev/ttyS2; the adapter gets the lowest number that means nothing yet.
    EXPECT_EQ(fs::read_symlink(link(3)), fs::path("/dev/ttyS2"));
    EXPECT_EQ(fs::read_symlink(link(1)), usb);
}

TEST_F(PortQueryTest, ALinkThatCannotBeMadeIsAFailingObject) {
    std::ofstream(temp.path() / "ports").put('x');  // a file where the folder should be
    // No link can be made under a file, so the device comes back as one item whose failure holds
    // err::PathFileAccess.
    const auto items = query({{device("ttyUSB0"), "USB adapter", {}}});
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].failure);
    EXPECT_EQ(items[0].failure->number(), err::PathFileAccess);
}

class PortListTest : public SerialSettingTest {
protected:
    // Devices present, linked as COM1, COM2...
    void present(const std::vector<std::string>& descriptions) {
        std::vector<SerialDevice> devices;
        for (std::size_t n = 0; n < descriptions.size(); ++n) {
            fs::create_directories(temp.path() / "dev");
            const fs::path node = temp.path() / "dev" / ("tty" + std::to_string(n));
            std::ofstream(node).put('x');
            temp.link_port(static_cast<int>(n) + 1, node);
            devices.push_back({node, descriptions[n], {}});
        }
        // The form takes ownership of the scripted devices that its later searches use.
        form().set_port_devices(std::make_unique<ScriptedSerialDevices>(devices));
    }
    ListView& list() { return form().ListView1(FM_SerialSetting::kPortList); }
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> all;
        // List rows count from 1; each row yields its first two cells, description then port.
        for (int row = 1; row <= list().row_count(); ++row) all.push_back({list().cell(row, 0), list().cell(row, 1)});
        return all;
    }
};

// The rows as they are drawn: the word joiners the port query puts into a
// description's own "COM" take no room and show nothing.
std::vector<std::vector<std::string>> as_drawn(std::vector<std::vector<std::string>> rows) {
    constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";
    // Each find starts again from the front, which is enough because every erase removes the match
    // just found.
    for (auto& row : rows)
        for (auto& cell : row)
            for (auto at = cell.find(kWordJoiner); at != std::string::npos; at = cell.find(kWordJoiner))
                cell.erase(at, kWordJoiner.size());
    return rows;
}

TEST_F(PortListTest, SearchListsEachPortOnceWithItsWholeDescriptionEvenOneHoldingCom) {
    start();
    present({"USB Serial", "COMtrol box", "xCOMMS", "USB-COM485 Plus2", "Hub port", "COM-to-COM bridge"});

    click(FM_SerialSetting::kSearch);
    // A second search must not add rows: each port appears once.
    click(FM_SerialSetting::kSearch);

    // Every description here holds an upper-case "COM" that would split at the wrong place, yet
    // each comes back whole once its word joiners are taken out.
    const std::vector<std::vector<std::string>> expected{{"USB Serial", "COM1"},
                                                         {"COMtrol box", "COM2"},
                                                         {"xCOMMS", "COM3"},
                                                         {"USB-COM485 Plus2", "COM4"},
                                                         {"Hub port", "COM5"},
                                                         {"COM-to-COM bridge", "COM6"}};
    EXPECT_EQ(as_drawn(rows()), expected);
    // The port is what a click takes: no word joiner in it.
    EXPECT_EQ(rows()[3][1], "COM4");
    EXPECT_EQ(list().columns()[0].width_twips, 2500);
    EXPECT_EQ(list().columns()[1].width_twips, 1500);
    // An empty panel2 after both searches means no error was reported.
    EXPECT_EQ(panel2(), "");
}

TEST_F(PortListTest, AFailingObjectIsReportedAndTheListGoesOn) {
    start();
    std::ofstream(temp.path() / "ports").put('x');
    form().set_port_devices(std::make_unique<ScriptedSerialDevices>(
        std::vector<SerialDevice>{{"/dev/ttyUSB9", "USB adapter", {}}}));
    click(FM_SerialSetting::kSearch);
    // No rows, yet both columns are still set up, and the failing item's error, number 75, is
    // written to panel2 with the routine's name.
    EXPECT_EQ(list().row_count(), 0);
    EXPECT_EQ(list().columns().size(), 2u);
    EXPECT_TRUE(panel2().starts_with("At Read_ComPort_Control() ;Wrong code:75 ;Wrong reasons:Path/File access error"))
        << panel2();
}

TEST_F(PortListTest, AClickTakesTheSelectedRowsNumberIntoThePortCombo) {
    start();
    present({"USB Serial", "Hub port"});
    click(FM_SerialSetting::kSearch);

    // Nothing selected: nothing happens.
    form().ListView1_Click(FM_SerialSetting::kPortList);
    // COM1 is what the combo held before any click.
    EXPECT_EQ(form().Combo_Control_Port().text(), "COM1");

    list().select_row(2);
    form().ListView1_Click(FM_SerialSetting::kPortList);
    EXPECT_EQ(form().Combo_Control_Port().text(), "COM2");
    // Picking COM2 enables Close; picking COM1 again, the same as Old_Port, disables it below.
    EXPECT_TRUE(enabled(FM_SerialSetting::kClose));
    EXPECT_EQ(form().Old_Port, "COM1");  // not a pick in the combo

    list().select_row(1);
    form().ListView1_Click(FM_SerialSetting::kPortList);
    EXPECT_FALSE(enabled(FM_SerialSetting::kClose));

    // The scan list takes no clicks.
    scan_list().select_row(2);
    list().select_row(2);
    // Even with a row selected in the port list, a click passed the scan list's index leaves the
    // combo alone.
    form().ListView1_Click(FM_SerialSetting::kScanList);
    EXPECT_EQ(form().Combo_Control_Port().text(), "COM1");
}

}  // namespace
}  // namespace corvane
