/*
 * Checks how device_for_port turns a COM port number into a device path under a TempProgramFolder.
 * With no entry for the port, serial ports count from zero, so port n gives /dev/ttyS(n-1). An
 * entry that is a symbolic link gives its target, even when that target does not exist. An entry
 * that is a plain file is the device itself.
 */
#include "platform/port_device.h"

#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST(DeviceForPort, WithoutALinkCountsSerialPortsFromZero) {
    TempProgramFolder program;
    EXPECT_EQ(device_for_port(program.folder(), 1), fs::path("/dev/ttyS0"));
    EXPECT_EQ(device_for_port(program.folder(), 12), fs::path("/dev/ttyS11"));
}

TEST(DeviceForPort, FollowsTheLinkOfThatPortOnly) {
    TempProgramFolder program;
    program.link_port(3, "/dev/pts/7");
    EXPECT_EQ(device_for_port(program.folder(), 3), fs::path("/dev/pts/7"));
    EXPECT_EQ(device_for_port(program.folder(), 2), fs::path("/dev/ttyS1"));
    EXPECT_EQ(device_for_port(program.folder(), 30), fs::path("/dev/ttyS29"));
}

TEST(DeviceForPort, RelativeTargetCountsFromThePortsFolderNotTheWorkingDirectory) {
    TempProgramFolder program;
    fs::create_directories(program.path() / "devices");
    std::ofstream(program.path() / "devices" / "adapter").put('x');
    // The target climbs out of the ports folder, so it reaches devices/adapter only when counted
    // from there; the file is made first because fs::equivalent needs both paths to exist.
    program.link_port(1, "../devices/adapter");

    const fs::path device = device_for_port(program.folder(), 1);
    EXPECT_TRUE(fs::equivalent(device, program.path() / "devices" / "adapter")) << device;
}

TEST(DeviceForPort, DanglingLinkStillNamesItsTarget) {
    TempProgramFolder program;
    program.link_port_dangling(1);
    const fs::path device = device_for_port(program.folder(), 1);
    EXPECT_EQ(device, program.path() / "no-such-device");
    EXPECT_FALSE(fs::exists(device));
}

TEST(DeviceForPort, EntryThatIsNotALinkIsTheDeviceItself) {
    TempProgramFolder program;
    fs::create_directories(program.path() / "ports");
    std::ofstream(program.path() / "ports" / "COM4").put('x');
    EXPECT_EQ(device_for_port(program.folder(), 4), program.path() / "ports" / "COM4");
}

}  // namespace
}  // namespace corvane
